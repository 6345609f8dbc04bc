/*
 * Plays clips through SDL_mixer while keeping three things in step: the ids in ids_, the mixer's
 * channels and the playing_ list, all indexed by the same number. Play turns a clip into a cached
 * chunk, starts it and holds the clip in playing_. That reference keeps the chunk from being
 * dropped while the mixer reads it.
 */
#include "engine/backend/sdl_mixer/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "engine/audio/WavImage.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Process-wide because SDL_mixer's device is; cleared by the destructor so another can open.
bool gOpen = false;
}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(int frequency, int chunkSize) {
    if (gOpen) {
        GS_LOG_HERE("an audio device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        GS_LOG_HERE(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, chunkSize) != 0) {
        GS_LOG_HERE(std::string("cannot open the mixer: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL_mixer starts with channels of its own; dropping them makes its count match the empty
    // ids_.
    Mix_AllocateChannels(0);
    gOpen = true;
    return std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice());
}

SdlMixerDevice::~SdlMixerDevice() {
    // Silence first, so no chunk is freed while the mixer still reads it.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_)
        Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

bool SdlMixerDevice::Valid(int channel) const {
    return ids_.IsOpen(channel);
}

int SdlMixerDevice::OpenChannel() {
    const int id = ids_.Next();
    // With three ids known, a next id of 3 is new: the mixer grows to four channels. If it cannot,
    // it is set back to three and no id is taken. A smaller id reuses a channel that exists.
    if (id == ids_.Count()) {
        // A new id: the mixer needs a channel more.
        if (Mix_AllocateChannels(id + 1) < id + 1) {
            GS_LOG_HERE("the mixer has no more channels");
            Mix_AllocateChannels(id);
            return -1;
        }
        playing_.emplace_back();
    }
    return ids_.Open();
}

void SdlMixerDevice::CloseChannel(int channel) {
    if (!Valid(channel)) return;
    Stop(channel);
    ids_.Close(channel);
}

Mix_Chunk* SdlMixerDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        // The cache is keyed by address, and a new clip can get a dead one's address; the weak_ptr
        // tells them apart.
        if (it->second.clip.lock() == clip) return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);  // a dead clip's memory, reused
        chunks_.erase(it);
    }
    DropUnusedChunks();
    const std::vector<uint8_t> wav = WavImage(*clip);
    if (wav.empty()) {
        GS_LOG_HERE("clip '" + clip->name + "' has no playable samples");
        return nullptr;
    }
    // The chunk gets its own converted samples, so wav may go when this returns; the 1 makes
    // SDL_mixer close the stream.
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    GS_GUARD_OR(chunk, nullptr, "cannot load clip '" + clip->name + "': " + Mix_GetError());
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
    Stop(channel);
    if (!clip) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // Rounds to the mixer's 0 to 128: a played volume of 0.7 gives 89.6 + 0.5, cut to 90. Set
    // before the start so the clip does not begin at the channel's previous volume.
    Mix_Volume(channel, static_cast<int>(PlayedVolume(volume) * MIX_MAX_VOLUME + 0.5f));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        GS_LOG_HERE("clip '" + clip->name + "': " + Mix_GetError());
        return;
    }
    playing_[static_cast<size_t>(channel)] = clip;
}

void SdlMixerDevice::Stop(int channel) {
    if (!Valid(channel)) return;
    Mix_HaltChannel(channel);
    // Only after the halt, as this may be the clip's last reference. A clip that ends by itself
    // stays held until the next Stop or Play on its channel.
    playing_[static_cast<size_t>(channel)].reset();
}

bool SdlMixerDevice::IsPlaying(int channel) const {
    return Valid(channel) && Mix_Playing(channel) != 0;
}

}  // namespace eng
