#pragma once
#include "platform/FileSystem.h"
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "backends/audio/AudioModule.h"
#include "backends/audio/AudioModuleLibrary.h"
#include "platform/MediaDevice.h"

namespace zelk::audio {

// The audio backend as the executable sees it: the decoders and SDL live in the
// audio module, loaded on the first open() or ahead of it by startLoading(),
// so the process starts without them. Until then the device behaves as one
// with no file open and the level is kept here, then handed to the module.
// A load that failed is tried again at the next open(), which reports why
// (in Russian): the player goes on without sound meanwhile.
// Everything but the library load itself belongs to the UI thread.
class LazyAudioBackend {
public:
    explicit LazyAudioBackend(std::string modulePath);
    ~LazyAudioBackend();
    LazyAudioBackend(const LazyAudioBackend&) = delete;
    LazyAudioBackend& operator=(const LazyAudioBackend&) = delete;

    platform::MediaDevice& media() { return media_; }
    platform::OutputLevel& outputLevel() { return level_; }
    // The module's device that only reads lengths, loaded the same way.
    platform::MediaDevice& infoMedia() { return info_; }

    // Loads the library on a worker thread; the first open() waits for it.
    void startLoading();

private:
    class Level final : public platform::OutputLevel {
    public:
        void setLevel(std::uint32_t word) override;
        std::uint32_t level() const override { return word_; }
        void forwardTo(platform::OutputLevel& real);

    private:
        std::uint32_t word_ = 0xFFFFFFFFu; // the module's own start level
        platform::OutputLevel* real_ = nullptr;
    };

    class Media final : public platform::MediaDevice {
    public:
        explicit Media(LazyAudioBackend& owner) : owner_(owner) {}
        void open(const std::string& fileName) override;
        void close() override;
        void play() override;
        void pause() override;
        void stop() override;
        void eject() override;
        std::int64_t position() const override;
        void setPosition(std::int64_t ms) override;
        std::int64_t length() const override;
        platform::MediaMode mode() const override;
        bool outputLost() const override { return real_ && real_->outputLost(); }
        std::uint64_t outputLosses() const override { return real_ ? real_->outputLosses() : 0; }
        // Kept until the module is there, then handed to it.
        void setEventSink(std::function<void(platform::MediaEvent)> sink) override;
        void cue(const std::string& fileName) override {
            if (real_) real_->cue(fileName);
        }
        std::string openFile() const override { return real_ ? real_->openFile() : std::string(); }
        void forwardTo(platform::MediaDevice& real);

    private:
        platform::MediaDevice& requireOpen() const;
        std::function<void(platform::MediaEvent)> sink_;

        LazyAudioBackend& owner_;
        platform::MediaDevice* real_ = nullptr;
    };

    // Loads the module now if need be; throws MediaError when sound output
    // cannot be had (each call tries again).
    void load();
    void install(AudioModuleLibrary library);

    std::string modulePath_;
    std::future<AudioModuleLibrary> pending_;
    std::optional<AudioModuleLibrary> library_;
    std::unique_ptr<AudioModule> backend_; // after the library it comes from
    Level level_;
    Media media_{*this};
    Media info_{*this};
};

// The module beside the executable in this folder (a build folder or a
// copied, portable player).
std::string audioModuleBeside(const std::string& executableFolder);
// The module of an installed layout: lib/zelkmusic/ beside the executable's bin/.
std::string audioModuleInstalled(const std::string& executableFolder);
// The one to load for the executable in this folder (its real path, never a
// search path): beside it for a portable player, else the installed one
// (platform::InstallationOf).
std::string audioModuleFor(const platform::FileSystem& files, const std::string& executableFolder);

// The start of the text that tells the user sound cannot be had.
inline constexpr const char* kSoundUnavailable = "Звук недоступен: ";

} // namespace zelk::audio
