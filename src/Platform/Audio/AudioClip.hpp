#pragma once

#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
struct _Mix_Music;

namespace Vellum::Platform {

// A sound loaded from a WAV or OGG file by asset path. Clips are shared and
// cached by path; a clip that cannot be played (no sound device) still loads.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Loads by asset path ("Assets/Resources/SoundEffect/X.wav") or built-in
    // resource name ("SoundEffect/X", trying .wav then .ogg); cached per path.
    // Null with an error in the log when the file is missing or damaged.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    // Seconds of sound; 0 when unknown (no sound device).
    float length() const { return length_; }

    Mix_Chunk* chunk() const { return chunk_; }
    // The clip opened for streaming as music (loaded on first use); null if that fails.
    _Mix_Music* music();

private:
    friend class AudioDevice;
    AudioClip() = default;

    std::string name_;
    std::string file_;
    float length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    _Mix_Music* music_ = nullptr;
    bool musicTried_ = false;
};

}  // namespace Vellum::Platform
