/*
 * Stands in for the real audio backend until its module is loaded, either ahead of time on another
 * thread or at the first open. Until then the level and media proxies remember what they were
 * given, and installing the backend replays it and forwards later calls. Media calls that need an
 * open device throw before that point, while harmless queries return idle values. The remaining
 * functions work out where the module file lies.
 */
#include "backends/audio/LazyAudioBackend.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/Installation.h"

#ifndef ZELK_AUDIO_MODULE_FILE
#error "ZELK_AUDIO_MODULE_FILE names the module's file (set by the build)"
#endif

namespace zelk::audio {

using platform::MediaError;
using platform::MediaMode;

LazyAudioBackend::LazyAudioBackend(std::string modulePath) : modulePath_(std::move(modulePath)) {}

// The backend goes before its library; a load still running is waited for.
LazyAudioBackend::~LazyAudioBackend() = default;

void LazyAudioBackend::startLoading() {
    if (pending_.valid() || library_) return;
    try {
        // The task copies the path and touches no member. An exception from it is kept in the
        // future and surfaces in load().
        pending_ = std::async(std::launch::async,
                              [path = modulePath_] { return AudioModuleLibrary::open(path); });
    } catch (const std::system_error&) {
        // No thread to spare: the first open() loads it instead.
    }
}

void LazyAudioBackend::load() {
    if (!backend_) {
        // Each open tries again: the module may have been put right since.
        try {
            // get() waits for a running load and leaves the future invalid, even when it throws,
            // so a later attempt opens the module directly.
            install(pending_.valid() ? pending_.get() : AudioModuleLibrary::open(modulePath_));
        } catch (const std::exception& e) {
            throw MediaError(kSoundUnavailable + std::string(e.what()));
        }
    }
}

void LazyAudioBackend::install(AudioModuleLibrary library) {
    // Made before any member changes: if this throws, backend_ stays null and load() can be tried
    // again.
    auto backend = library.makeBackend();
    library_ = std::move(library);
    backend_ = std::move(backend);
    level_.forwardTo(backend_->outputLevel());
    media_.forwardTo(backend_->media());
    info_.forwardTo(backend_->infoMedia());
}

void LazyAudioBackend::Level::setLevel(std::uint32_t word) {
    // Kept even while forwarding is off, so the last level set before loading reaches the real
    // output.
    word_ = word;
    if (real_) real_->setLevel(word);
}

void LazyAudioBackend::Level::forwardTo(platform::OutputLevel& real) {
    real_ = &real;
    real_->setLevel(word_);
}

void LazyAudioBackend::Media::setEventSink(std::function<void(platform::MediaEvent)> sink) {
    if (real_)
        real_->setEventSink(std::move(sink));
    else
        sink_ = std::move(sink);
}

void LazyAudioBackend::Media::forwardTo(platform::MediaDevice& real) {
    real_ = &real;
    // Without a stored sink the real device is left untouched.
    if (sink_) real_->setEventSink(std::move(sink_));
}

void LazyAudioBackend::Media::open(const std::string& fileName) {
    // Either throws or returns with real_ set, since install() connects both media proxies,
    // whichever of them asked for the load.
    owner_.load();
    real_->open(fileName);
}

void LazyAudioBackend::Media::close() {
    if (real_) real_->close();
}

void LazyAudioBackend::Media::play() {
    requireOpen().play();
}

void LazyAudioBackend::Media::pause() {
    requireOpen().pause();
}

void LazyAudioBackend::Media::stop() {
    requireOpen().stop();
}

void LazyAudioBackend::Media::eject() {
    requireOpen().eject();
}

std::int64_t LazyAudioBackend::Media::position() const {
    return real_ ? real_->position() : 0;
}

void LazyAudioBackend::Media::setPosition(std::int64_t ms) {
    requireOpen().setPosition(ms);
}

std::int64_t LazyAudioBackend::Media::length() const {
    // Unlike position(), which answers 0, this throws while no backend is loaded.
    return requireOpen().length();
}

MediaMode LazyAudioBackend::Media::mode() const {
    return real_ ? real_->mode() : MediaMode::NotOpen;
}

// Nothing can be open before the module is: open() is what loads it.
platform::MediaDevice& LazyAudioBackend::Media::requireOpen() const {
    if (!real_) throw MediaError(platform::kNoDeviceOpen);
    return *real_;
}

std::string audioModuleBeside(const std::string& executableFolder) {
    std::string path = executableFolder;
    // "/opt/app" and "/opt/app/" give the same result; an empty folder stays empty and yields the
    // bare file name, not one under the root.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + ZELK_AUDIO_MODULE_FILE;
}

std::string audioModuleInstalled(const std::string& executableFolder) {
    const std::filesystem::path folder(executableFolder);
    // Normalising works on the text alone: ".." parts are folded without looking at the disk, so
    // symbolic links are not resolved.
    return (folder / platform::kInstalledModuleFolder / ZELK_AUDIO_MODULE_FILE)
        .lexically_normal()
        .string();
}

std::string audioModuleFor(const platform::FileSystem& files, const std::string& executableFolder) {
    return platform::InstallationOf(files, executableFolder) == platform::Installation::Portable
               ? audioModuleBeside(executableFolder)
               : audioModuleInstalled(executableFolder);
}

} // namespace zelk::audio
