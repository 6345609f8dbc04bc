#include "engine/platform/FileSettingsStore.h"

#include <sys/stat.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace eng {

namespace {
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
// A key as a log line shows it: not too long, not cut inside a UTF-8 sequence.
std::string Shown(const std::string& key) {
    constexpr size_t kMax = 64;
    if (key.size() <= kMax) return key;
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80)
        --cut;
    return key.substr(0, cut) + "...";
}
}  // namespace

FileSettingsStore::FileSettingsStore(std::string path) : path_(std::move(path)) {
    lock_ = DataFolderLock::Acquire(FolderOf(path_));
    if (lock_->Held()) {
        AtomicFile::RemoveLeftovers(path_);
        AtomicFile::RemoveLeftovers(path_ + ".bak");
    } else {
        // The lock's log line says so; reads still work.
        persistent_ = false;
    }
    Load();
}

bool FileSettingsStore::Parse(const std::string& text, Map& out, std::string& why) {
    out.clear();
    if (text.empty()) {
        why = "empty file";
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        why = "not JSON";
        return false;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) {
            why = "value of '" + it.key() + "' is not a string";
            out.clear();
            return false;
        }
        out[it.key()] = it.value().get<std::string>();
    }
    return true;
}

std::string FileSettingsStore::Serialize(const Map& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values)
        j[k] = v;
    // Values were checked as UTF-8 on the way in; replace rather than throw regardless.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

FileSettingsStore::Loaded FileSettingsStore::LoadFile(const std::string& path, Map& out,
                                                      std::string& why) const {
    std::string text;
    switch (AtomicFile::Read(path, kMaxFileBytes, text, why)) {
        case AtomicFile::ReadStatus::Missing:
            return Loaded::Missing;
        case AtomicFile::ReadStatus::Ok:
            break;
        default:
            return Loaded::Bad;
    }
    return Parse(text, out, why) ? Loaded::Good : Loaded::Bad;
}

void FileSettingsStore::Load() {
    std::string why;
    Loaded main = LoadFile(path_, values_, why);
    if (main == Loaded::Good) return;
    const std::string backup = path_ + ".bak";
    if (main == Loaded::Bad) {
        GS_LOG_HERE("'" + path_ + "' is unreadable (" + why + ")");
        // Only the copy that owns the folder moves files; a second copy just reads around it.
        if (lock_->Held() && !MoveAside()) {
            persistent_ = false;
            GS_LOG_HERE("cannot move '" + path_ +
                        "' aside; settings changes will not be saved this run");
        }
    }
    Map fromBackup;
    std::string bwhy;
    Loaded b = LoadFile(backup, fromBackup, bwhy);
    if (b == Loaded::Good) {
        values_ = std::move(fromBackup);
        GS_LOG_HERE("starting from the last good copy '" + backup + "'");
        // Put the good copy back in place so that later runs read it first.
        if (persistent_) Save(Serialize(values_));
        return;
    }
    if (b == Loaded::Bad)
        GS_LOG_HERE("last good copy '" + backup + "' is unreadable too (" + bwhy + ")");
    values_.clear();
    if (main == Loaded::Bad) GS_LOG_HERE("starting with empty settings");
}

bool FileSettingsStore::MoveAside() {
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = path_ + ".bad-" + std::to_string(n);
        if (Exists(aside)) continue;
        if (std::rename(path_.c_str(), aside.c_str()) != 0) return false;
        GS_LOG_HERE("kept the unreadable file as '" + aside + "'");
        return true;
    }
    return false;
}

bool FileSettingsStore::Store(const std::string& key, const std::string& value) {
    auto [it, inserted] = values_.try_emplace(key);
    std::string previous = std::exchange(it->second, value);
    const std::string text = Serialize(values_);
    // A file the next run refuses to read would cost every key, not just this one.
    if (text.size() > kMaxFileBytes) {
        if (inserted)
            values_.erase(it);
        else
            it->second = std::move(previous);
        GS_LOG_HERE("'" + Shown(key) + "' not stored: the settings would take " +
                    std::to_string(text.size()) + " bytes, more than the " +
                    std::to_string(kMaxFileBytes) + " a later run reads back");
        return false;
    }
    return Save(text);
}

bool FileSettingsStore::Erase(const std::string& key) {
    values_.erase(key);
    return Save(Serialize(values_));
}

bool FileSettingsStore::Save(const std::string& text) {
    saved_ = false;
    if (!persistent_) return false;
    std::string error;
    GS_GUARD_OR(AtomicFile::Write(path_, text, error), false, error);
    saved_ = true;
    // The copy trails the main file: after a crash between the two it is one change behind,
    // which is still a good copy.
    if (!AtomicFile::Write(path_ + ".bak", text, error)) GS_LOG_HERE(error);
    return true;
}

}  // namespace eng
