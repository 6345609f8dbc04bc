/*
 * Plays clips through SDL_mixer, whose state is global to the process. A channel id is both the
 * mixer's channel number and the index into open_ and playing_, so the mixer and both vectors grow
 * in step. Play has each clip converted to a chunk and caches it under the clip's address, with a
 * weak pointer to tell whether that address still means the same clip. The shared pointer in
 * playing_ keeps a clip alive while its channel uses the chunk, so pruning the cache leaves that
 * chunk alone.
 */
#include "engine/backend/sdl_mixer/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {
bool gOpen = false;

// WAV stores numbers low byte first, whatever the machine's own order: 0x1234 is written as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// A WAV image of the clip, so SDL_mixer converts it to the output format itself.
std::vector<uint8_t> WavImage(const AudioClip& clip) {
    // Two bytes per 16-bit sample: 1000 stereo frames give 1000 * 2 * 2 = 4000 bytes of data.
    const uint32_t dataBytes = static_cast<uint32_t>(clip.Frames() * clip.channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 4000 bytes of
    // data give 4036.
    Put32(out, 36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(clip.channels));
    Put32(out, static_cast<uint32_t>(clip.sampleRate));
    Put32(out, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
    Put16(out, static_cast<uint16_t>(clip.channels * 2));
    Put16(out, 16);
    tag("data");
    Put32(out, dataBytes);
    for (size_t i = 0; i < dataBytes / 2; ++i)
        Put16(out, static_cast<uint16_t>(clip.samples[i]));
    return out;
}
}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(int frequency, int chunkSize) {
    if (gOpen) {
        Log("SdlMixerDevice::Open(): an audio device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("SdlMixerDevice::Open(): no audio: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, chunkSize) != 0) {
        Log(std::string("SdlMixerDevice::Open(): cannot open the mixer: ") + Mix_GetError());
        // SDL counts subsystem starts, so a failed open has to give back the one made above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL_mixer opens with some channels already allocated. Starting from none keeps its count
    // equal to the size of open_.
    Mix_AllocateChannels(0);
    gOpen = true;
    return std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice());
}

SdlMixerDevice::~SdlMixerDevice() {
    // Everything is silenced before the chunks are freed, and they are freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_)
        Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

bool SdlMixerDevice::Valid(int channel) const {
    return channel >= 0 && static_cast<size_t>(channel) < open_.size() &&
           open_[static_cast<size_t>(channel)];
}

int SdlMixerDevice::OpenChannel() {
    int id;
    // Closed ids are used again before the mixer grows: with 0, 1 and 2 open, closing 1 makes the
    // next call return 1.
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<int>(open_.size());
        // The call returns how many channels exist afterwards. On a shortfall the old count is
        // restored, so the mixer still matches the vectors.
        if (Mix_AllocateChannels(id + 1) < id + 1) {
            Log("SdlMixerDevice::OpenChannel(): the mixer has no more channels");
            Mix_AllocateChannels(id);
            return -1;
        }
        open_.push_back(false);
        playing_.emplace_back();
    }
    open_[static_cast<size_t>(id)] = true;
    return id;
}

void SdlMixerDevice::CloseChannel(int channel) {
    if (!Valid(channel)) return;
    // Has to come before the channel is marked closed, because Stop ignores a channel that is not
    // open.
    Stop(channel);
    open_[static_cast<size_t>(channel)] = false;
    free_.push_back(channel);
}

Mix_Chunk* SdlMixerDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        // An expired weak pointer locks to null, which cannot equal the clip asked for, so a new
        // clip at an old address does not get the old sound.
        if (it->second.clip.lock() == clip) return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);  // a dead clip's memory, reused
        chunks_.erase(it);
    }
    // The cache is pruned only when a clip is missing from it, so replaying a cached clip costs no
    // sweep.
    DropUnusedChunks();
    if (clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0 || clip->Frames() == 0) {
        Log("SdlMixerDevice::Play(): clip '" + clip->name + "' has no playable samples");
        return nullptr;
    }
    std::vector<uint8_t> wav = WavImage(*clip);
    // The mixer converts the samples into memory of its own, so `wav` may go when this returns.
    // The final 1 makes it close the stream, on failure too.
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log("SdlMixerDevice::Play(): cannot load clip '" + clip->name + "': " + Mix_GetError());
        return nullptr;
    }
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

void SdlMixerDevice::DropUnusedChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlMixerDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                          float volume) {
    if (!Valid(channel)) return;
    // Comes before the null test, so playing a null clip simply stops the channel.
    Stop(channel);
    if (!clip) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    float v = std::clamp(volume, 0.0f, 1.0f);
    // NaN passes through clamp because its comparisons are all false, and converting it to int
    // would be undefined.
    if (!(v == v)) v = 0;  // NaN
    // Rounds to the mixer's scale of 0 to 128: a volume of 0.5 gives 64.5, cut to 64.
    Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log("SdlMixerDevice::Play(): clip '" + clip->name + "': " + Mix_GetError());
        return;
    }
    // Held until the next Stop, Play or CloseChannel on this channel, even after the sound has run
    // out.
    playing_[static_cast<size_t>(channel)] = clip;
}

void SdlMixerDevice::Stop(int channel) {
    if (!Valid(channel)) return;
    Mix_HaltChannel(channel);
    playing_[static_cast<size_t>(channel)].reset();
}

bool SdlMixerDevice::IsPlaying(int channel) const {
    return Valid(channel) && Mix_Playing(channel) != 0;
}

}  // namespace eng
