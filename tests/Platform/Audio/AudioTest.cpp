/*
 * Tests sound playback from file to channel: clips are loaded from generated WAV files, played by
 * sources and scaled by mixer groups. The audio device exposes the volume of its channels and of
 * the music, and the tests judge from these numbers what could be heard. Files are written before
 * the engine starts, and its asset root is the temporary directory that holds them. Silencing a
 * group and stopping a source are checked separately, since a silent source still counts as
 * playing. The last test restarts the engine with another driver setting.
 */
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioDevice.hpp"
#include "Platform/Audio/AudioMixer.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Support/EngineFixture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Vellum::Platform;
using Vellum::Testing::TempDirectory;

namespace {

// A mono 16-bit PCM WAV file of a tone.
std::string toneWav(float seconds, int rate = 22050) {
    auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    std::string out;
    // WAV numbers are little-endian, so the bytes are written lowest first whatever the byte order
    // of the machine.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 2 per
    // sample. Half a second at 22050 Hz has 11025 samples, which makes 36 + 22050 = 22086.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    // The format block is 16 bytes long: PCM, one channel, sample rate, bytes per second, bytes
    // per sample and bits per sample. The last four must agree, so a change to the sample width
    // affects several of these lines.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The amplitude of 8000 stays well within the 16-bit range. The signed value is then
        // reinterpreted as unsigned, which keeps its bits for writing.
        auto v = static_cast<std::int16_t>(8000 * std::sin(static_cast<float>(i) * 0.05f));
        u16(static_cast<std::uint16_t>(v));
    }
    return out;
}

class AudioTest : public Vellum::Testing::EngineFixture {
protected:
    EngineOptions options() override {
        auto o = EngineFixture::options();
        o.assetRoots = {assets.path()};
        return o;
    }
    void SetUp() override {
        // Written before the base class starts the engine, so the files are in place for anything
        // that loads them.
        write("Resources/Music/HomeBGM.wav", toneWav(3.0f));
        write("Resources/SoundEffect/TickleCatSFX.wav", toneWav(0.5f));
        write("Resources/SoundEffect/Broken.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk");
        EngineFixture::SetUp();
    }
    void write(const std::string& relative, const std::string& bytes) {
        auto file = assets.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Returns a source that is set up but not playing. Its clip is null when the load fails, so
    // tests check it where that matters.
    AudioSource& source(const char* name, const char* clipPath, const char* group) {
        auto& s = engine->createObject(name).addComponent<AudioSource>();
        s.clip = AudioClip::Load(clipPath);
        s.outputAudioMixerGroup = group;
        return s;
    }

    TempDirectory assets;
};

TEST_F(AudioTest, MusicAtMinus80DecibelsIsSilent) {
    auto& device = AudioDevice::of(*engine);
    ASSERT_TRUE(device.available()) << "the dummy driver stands in for a missing sound card";
    auto& music = source("BGM", "Assets/Resources/Music/HomeBGM.wav", "music");
    music.loop = true;
    auto& sfx = source("SFX", "Assets/Resources/SoundEffect/TickleCatSFX.wav", "sfx");
    ASSERT_TRUE(music.clip);
    music.Play();
    sfx.loop = true;
    sfx.Play();
    ASSERT_TRUE(music.isPlaying());
    // The same clip now also plays as the device's music, apart from the source's channel, so the
    // mixer's music group has to affect both.
    ASSERT_TRUE(device.PlayMusic(music.clip));

    auto channelOf = [&](AudioSource& s) {
        for (int i = 0; i < AudioDevice::kChannels; ++i) {
            if (device.channelVolume(i) > 0 && s.isPlaying()) return i;
        }
        return -1;
    };
    ASSERT_GE(channelOf(music), 0);

    auto& mixer = device.mixer();
    ASSERT_TRUE(mixer.SetFloat("music", AudioMixer::kSilentDecibels));
    EXPECT_FLOAT_EQ(device.musicVolume(), 0.0f);
    // Counts the channels with a volume above zero. Both looping sounds were audible before, so
    // one remaining channel means that just the music source was silenced.
    int loud = 0;
    for (int i = 0; i < AudioDevice::kChannels; ++i) loud += device.channelVolume(i) > 0 ? 1 : 0;
    EXPECT_EQ(loud, 1) << "only the sound effect is still heard";
    EXPECT_TRUE(music.isPlaying()) << "silenced, not stopped";

    ASSERT_TRUE(mixer.SetFloat("music", 0));
    EXPECT_FLOAT_EQ(device.musicVolume(), 1.0f);
    ASSERT_TRUE(mixer.SetFloat("sfx", -80));
    loud = 0;
    for (int i = 0; i < AudioDevice::kChannels; ++i) loud += device.channelVolume(i) > 0 ? 1 : 0;
    EXPECT_EQ(loud, 1) << "now only the music";

    // Starts at a value other than the expected one, so the check fails if GetFloat leaves it
    // untouched.
    float db = 1;
    EXPECT_TRUE(mixer.GetFloat("sfx", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
}

TEST_F(AudioTest, DecibelsBecomeGains) {
    struct Case {
        float db;
        float gain;
    };
    // The gain is 10 to the power of dB / 20, so -20 gives 0.1 and -6.0206 gives 0.5. Values from
    // -80 down count as silence, and values above 0 are held at 1, where 12 would otherwise give
    // about 4.
    for (auto c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{-80, 0}, Case{-200, 0}, Case{12, 1}}) {
        EXPECT_NEAR(AudioMixer::decibelsToGain(c.db), c.gain, 1e-4f) << c.db;
    }
    AudioMixer mixer;
    mixer.SetFloat("master", -6.0206f);
    mixer.SetFloat("sfx", -6.0206f);
    // The group's gain is multiplied by the master's: 0.5 x 0.5 = 0.25.
    EXPECT_NEAR(mixer.gain("sfx"), 0.25f, 1e-4f);
    EXPECT_NEAR(mixer.gain(""), 0.5f, 1e-4f);
    // An unknown name is refused with an error and not created, so reading it afterwards fails as
    // well.
    EXPECT_FALSE(mixer.SetFloat("voices", 0));
    EXPECT_TRUE(log->containsError("Audio mixer has no parameter \"voices\""));
    float db = 0;
    EXPECT_FALSE(mixer.GetFloat("voices", db));
}

TEST_F(AudioTest, SourcePlaysOneShotsStopsAndFallsSilentWhenDisabled) {
    auto& device = AudioDevice::of(*engine);
    auto& s = source("Drops", "Assets/Resources/SoundEffect/TickleCatSFX.wav", "sfx");
    ASSERT_TRUE(s.clip);
    EXPECT_NEAR(s.clip->length(), 0.5f, 0.01f);
    EXPECT_EQ(AudioClip::Load("SoundEffect/TickleCatSFX"), s.clip) << "a resource name finds the same cached clip";

    // Kept aside so that the source can be tested without a clip while the same sound is still
    // played as one-shots.
    auto clip = s.clip;
    s.clip = nullptr;
    s.Play();
    EXPECT_FALSE(s.isPlaying()) << "no clip, nothing plays";
    s.PlayOneShot(clip);
    s.PlayOneShot(clip, 0.5f);
    EXPECT_FALSE(s.isPlaying()) << "one-shots are not the source's clip";
    // Each one-shot takes a channel of its own, so two overlapping ones are counted as two.
    auto voices = [&] {
        int n = 0;
        for (int i = 0; i < AudioDevice::kChannels; ++i) n += device.channelVolume(i) > 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(voices(), 2);
    auto quietest = [&] {
        float q = 1;
        for (int i = 0; i < AudioDevice::kChannels; ++i) {
            // Channels at zero are skipped, as an idle channel would otherwise always be the
            // quietest.
            if (float v = device.channelVolume(i); v > 0) q = std::min(q, v);
        }
        return q;
    };
    EXPECT_NEAR(quietest(), 0.5f, 0.01f) << "a one-shot's scale";
    s.setVolume(0.5f);
    // The one-shot started at scale 0.5 drops to 0.5 x 0.5 = 0.25 while it is already playing, so
    // a volume change reaches running channels too.
    EXPECT_NEAR(quietest(), 0.25f, 0.01f) << "the source's volume scales its one-shots";

    s.clip = clip;
    s.loop = true;
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying()) << "playing again restarts";
    s.Stop();
    EXPECT_FALSE(s.isPlaying());

    s.Play();
    // Deactivating the object stops the looping sound, which would otherwise go on without end.
    s.sceneObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_FALSE(s.isPlaying()) << "an inactive source does not play";
}

TEST_F(AudioTest, MissingOrDamagedSoundsAreErrorsNotCrashes) {
    EXPECT_EQ(AudioClip::Load("Assets/Resources/SoundEffect/Nothing.wav"), nullptr);
    EXPECT_TRUE(log->containsError("Cannot load the sound 'Assets/Resources/SoundEffect/Nothing.wav'"));
    EXPECT_EQ(AudioClip::Load("Assets/Resources/SoundEffect/Broken.wav"), nullptr);
    EXPECT_TRUE(log->containsError("Cannot load the sound 'Assets/Resources/SoundEffect/Broken.wav'"));
    // A failed load yields a null clip, so passing one on must be answered with false.
    EXPECT_FALSE(AudioDevice::of(*engine).PlayMusic(nullptr));
    // Running on for two frames shows that the failed loads left nothing behind that breaks the
    // engine's update.
    frames(2);
}

TEST_F(AudioTest, AnUnusableDriverFallsBackToTheDummyOne) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The driver is chosen when the device is created, so the variable has to be set before the
    // engine starts again.
    restartEngine();
    auto& device = AudioDevice::of(*engine);
    EXPECT_TRUE(device.available());
    EXPECT_EQ(device.driver(), "dummy");
    auto& s = source("Drops", "Assets/Resources/SoundEffect/TickleCatSFX.wav", "sfx");
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // The variable belongs to the whole process and would affect later tests if left changed. The
    // checks above are non-fatal, so a failing one still reaches this point, where an ASSERT would
    // return early.
    if (saved.empty()) {
        unsetenv("SDL_AUDIODRIVER");
    } else {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
}

}  // namespace
