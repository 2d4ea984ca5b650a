// Latencies of the sound engine, reported (never gating):
//  - seek: from setPosition (then play, as a click on the position bar does)
//    to the first buffer of the new position handed to SDL's dummy output;
//  - device loss: from the null output vanishing mid-stream to sound again
//    from the reopened output, with the device's own poll thread;
//  - refusal: how long open() takes to refuse an absurd header;
//  - under tests/support/pulse_server.sh, playing through the sound server:
//    the server's CPU and wake-ups beside the process's own, the sink's
//    latency, and a level change to the new level at the sink's monitor.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backends/audio/AudioMediaDevice.h"
#include "backends/audio/DecoderTable.h"
#include "backends/audio/OutputGain.h"
#include "backends/audio/SdlOutput.h"
#include "support/NullOutput.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zelk::audio::AudioMediaDevice;
using zelk::audio::AudioOutput;
using zelk::audio::AudioSource;
using zelk::audio::OutputFormat;

// The steady clock never steps backwards, so the result is a non-negative count of milliseconds,
// fractions kept.
double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Appends the low `bytes` bytes of v, least significant first, and drops any higher ones: 44100 in
// four bytes becomes 44 AC 00 00.
void le(std::string& s, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// 16-bit PCM: +8000 for the first second, -8000 after it (at 44.1 kHz).
std::string wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames) {
    // Bytes per frame: two for each channel's 16-bit sample, so 4 for stereo and 18 for nine
    // channels.
    const std::uint32_t align = channels * 2u;
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 36 bytes of format and chunk headers plus
    // the samples. The three-second stereo track gives 36 + 132300 * 4 = 529236.
    le(s, 36 + frames * align, 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2);
    le(s, channels, 2);
    le(s, rate, 4);
    // Bytes per second, widened to 64 bits before multiplying; le then keeps the low four bytes.
    le(s, std::uint64_t{rate} * align, 4);
    le(s, align, 2);
    le(s, 16, 2);
    s += "data";
    le(s, frames * align, 4);
    // The sign flips at frame 44100 whatever the rate, so a file with no more frames than that
    // holds only positive samples.
    for (std::uint32_t f = 0; f < frames; ++f)
        for (std::uint16_t c = 0; c < channels; ++c)
            le(s, static_cast<std::uint16_t>(f < 44100 ? 8000 : -8000), 2);
    return s;
}

// The temporary stream is destroyed at the end of the statement, so the file is closed before a
// caller opens it.
void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Stats {
    std::vector<double> ms;
    // Sorts the samples in place, so run order is lost afterwards. With an even count the median
    // is the upper of the middle two: for 40 samples, index 20.
    void print(const char* what) {
        if (ms.empty()) {
            std::printf("%-46s no samples\n", what);
            return;
        }
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double v : ms)
            sum += v;
        std::printf("%-46s mean %7.2f  median %7.2f  max %7.2f ms  (n=%zu)\n", what,
                    sum / static_cast<double>(ms.size()), ms[ms.size() / 2], ms.back(), ms.size());
    }
};

// SDL's output, watching what goes out for the first negative sample.
class Watched final : public AudioOutput, private AudioSource {
public:
    std::atomic<bool> armed{false};
    std::atomic<std::int64_t> seenAt{0}; // steady clock, ns
    std::atomic<int> callbacks{0};

    // Keeps the real source and hands SDL this object instead. inner_ must be set before sdl_
    // opens, because render calls through it.
    OutputFormat open(const OutputFormat& wanted, bool exact, AudioSource& source) override {
        inner_ = &source;
        return sdl_.open(wanted, exact, *this);
    }
    void start() override { sdl_.start(); }
    void pause() override { sdl_.pause(); }
    void close() override { sdl_.close(); }
    std::optional<std::string> failure() override { return sdl_.failure(); }

private:
    // Lets the real source fill the buffer first, then inspects the result, so the samples
    // examined are the ones handed to SDL.
    void render(std::span<std::int16_t> out, std::int64_t latencyFrames) override {
        inner_->render(out, latencyFrames);
        ++callbacks;
        if (armed && std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s < 0; })) {
            armed = false;
            seenAt = Clock::now().time_since_epoch().count();
        }
    }
    zelk::audio::SdlOutput sdl_;
    AudioSource* inner_ = nullptr;
};

void seekLatency(const fs::path& file) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    zelk::audio::OutputGain gain;
    const zelk::audio::DecoderTable decoders(ZELK_FFMPEG_PLUGIN_PATH);
    auto output = std::make_unique<Watched>();
    // Taken before the move: the device then owns the output, and this reference is good only
    // while media lives.
    Watched& watched = *output;
    AudioMediaDevice media(gain, decoders, std::move(output), {});
    media.open(file.string());
    // A fixed seed gives the same sequence of waits every time the benchmark runs.
    std::mt19937 random(7);
    Stats stats;
    for (int run = 0; run < 40; ++run) {
        // Playback starts at 100 ms and lasts roughly 300 to 340 ms before the seek, well inside
        // the positive first second, so no negative sample is due yet.
        media.setPosition(100);
        media.play();
        // A random phase against the output's buffer period.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + random() % 40));
        watched.armed = true;
        const auto start = Clock::now();
        // 1500 ms lies in the negative part of the track, so the first negative sample at the
        // output marks the new position.
        media.setPosition(1500);
        media.play();
        // Gives up after two seconds. The 200 microsecond polling does not blur the result, since
        // the time is stamped in the callback.
        while (watched.armed && msSince(start) < 2000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!watched.armed)
            stats.ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::duration(watched.seenAt.load()) -
                                                          start.time_since_epoch())
                    .count());
        // Disarms after a timeout too, so a late negative sample is not taken for a hit while the
        // next run starts.
        watched.armed = false;
    }
    stats.print("seek to the new audio at the output (dummy)");

    // Wake-ups while playing: SDL's callbacks and the decoder's refills.
    media.setPosition(0);
    media.play();
    // Lets playback settle before the counters are read. With the two seconds that follow, it
    // still fits in the three-second track.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The counter has run since the output was created, so only its growth over the two seconds
    // counts; the same goes for refills.
    const int calls = watched.callbacks;
    const auto refills = media.queueState().refills;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("%-46s output %.1f/s, decoder %.1f/s\n", "wake-ups while playing",
                (watched.callbacks - calls) / 2.0,
                static_cast<double>(media.queueState().refills - refills) / 2.0);
    media.stop();
}

void deviceLossToSound(const fs::path& file) {
    Stats stats;
    for (int run = 0; run < 10; ++run) {
        zelk::audio::OutputGain gain;
        const zelk::audio::DecoderTable decoders(ZELK_FFMPEG_PLUGIN_PATH);
        auto output = std::make_unique<zelk::test::NullOutput>();
        auto& out = *output;
        out.keep = false;
        // These two are declared before media because the callback, held by the output that media
        // owns, refers to them; they must outlive it.
        std::atomic<bool> waiting{false};
        std::atomic<std::int64_t> soundAt{0};
        out.onBuffer = [&](std::span<const std::int16_t> buffer) {
            if (waiting &&
                std::any_of(buffer.begin(), buffer.end(), [](std::int16_t s) { return s != 0; })) {
                waiting = false;
                soundAt = Clock::now().time_since_epoch().count();
            }
        };
        AudioMediaDevice media(gain, decoders, std::move(output), {}); // its own poll thread
        media.open(file.string());
        media.play();
        std::atomic<bool> running{true};
        std::thread clock([&] { // the null output's buffers at real time
            auto next = Clock::now();
            while (running) {
                // Deadlines advance from the previous deadline, not from the wake-up, so late
                // wake-ups do not add up to drift.
                next += std::chrono::milliseconds(out.bufferMs);
                std::this_thread::sleep_until(next);
                out.advance(out.bufferMs);
            }
        });
        // Moves the loss to a different point of playback in each run, from 400 ms in the first to
        // 733 ms in the tenth.
        std::this_thread::sleep_for(std::chrono::milliseconds(400 + 37 * run));
        waiting = true;
        const auto lost = Clock::now();
        out.vanish();
        while (waiting && msSince(lost) < 3000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!waiting)
            stats.ms.push_back(std::chrono::duration<double, std::milli>(
                                   Clock::duration(soundAt.load()) - lost.time_since_epoch())
                                   .count());
        running = false;
        // The thread uses `out` and `running`, so it must end before this scope destroys them;
        // destroying a thread still joinable would also terminate the program.
        clock.join();
    }
    stats.print("device loss to sound again (null output)");
}

void refusal(const fs::path& folder, const std::string& wmaFixture) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Stays empty when the fixture cannot be opened, and the loop below then skips that case.
    std::string wma;
    if (std::ifstream in(wmaFixture, std::ios::binary); in) {
        wma.assign(std::istreambuf_iterator<char>(in), {});
        // Looks for the first little-endian 44100. The explicit length matters: without it the
        // string would end at the first zero byte and match on two bytes only.
        const auto at = wma.find(std::string("\x44\xAC\x00\x00", 4));
        const std::uint32_t rate = 1'000'000;
        // Overwrites the rate in place, leaving the file's length and every other byte as they
        // were.
        if (at != std::string::npos) std::memcpy(&wma[at], &rate, sizeof rate);
    }
    const Case cases[] = {
        {"1 Hz WAV (32 KB)", wav(1, 2, 8000)},
        {"1 MHz WAV (65 KB)", wav(1'000'000, 2, 16000)},
        {"9-channel WAV", wav(44100, 9, 4410)},
        {"1 MHz WMA", wma},
    };
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    zelk::audio::OutputGain gain;
    const zelk::audio::DecoderTable decoders(ZELK_FFMPEG_PLUGIN_PATH);
    AudioMediaDevice media(gain, decoders);
    for (const Case& c : cases) {
        if (c.bytes.empty()) continue;
        // The WAV cases share one path, each overwriting the one before; only the bytes equal to
        // the patched fixture get the .wma name.
        const fs::path path = folder / (std::string("absurd") + (c.bytes == wma ? ".wma" : ".wav"));
        write(path, c.bytes);
        Stats stats;
        for (int run = 0; run < 20; ++run) {
            const auto start = Clock::now();
            try {
                media.open(path.string());
            } catch (const std::exception&) {
            }
            // Taken after the handler, so throwing and unwinding are part of the measured time.
            stats.ms.push_back(msSince(start));
        }
        stats.print((std::string("refuse ") + c.name).c_str());
    }
}

// ---- through the sound server (run under tests/support/pulse_server.sh) ----

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The private server's processes: named as a sound server's and started in
// the folder PULSE_SERVER points into.
std::vector<int> serverPids() {
    const char* server = std::getenv("PULSE_SERVER");
    if (!server || std::strncmp(server, "unix:", 5) != 0) return {};
    std::string folder = fs::path(server + 5).parent_path().string();
    if (fs::path(folder).filename() == "pulse") folder = fs::path(folder).parent_path().string();
    if (fs::path(folder).filename() == "run") folder = fs::path(folder).parent_path().string();
    std::vector<int> pids;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::string comm = slurp(entry.path() / "comm");
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        if (comm != "pulseaudio" && comm != "pipewire" && comm != "pipewire-pulse" &&
            comm != "wireplumber")
            continue;
        if (slurp(entry.path() / "environ").find(folder) != std::string::npos)
            pids.push_back(std::stoi(name));
    }
    return pids;
}

struct Cost {
    double cpuMs = 0;
    std::int64_t switches = 0;
};

Cost costOf(const std::string& pid) {
    Cost cost;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + pid + "/task", error)) {
        cost.cpuMs += std::strtod(slurp(task.path() / "schedstat").c_str(), nullptr) / 1e6;
        const std::string status = slurp(task.path() / "status");
        for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"})
            if (const auto at = status.find(key); at != std::string::npos)
                cost.switches += std::strtoll(status.c_str() + at + std::strlen(key), nullptr, 10);
    }
    return cost;
}

Cost costOf(const std::vector<int>& pids) {
    Cost sum;
    for (int pid : pids) {
        const Cost c = costOf(std::to_string(pid));
        sum.cpuMs += c.cpuMs;
        sum.switches += c.switches;
    }
    return sum;
}

std::string firstLine(const char* command, const char* containing) {
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command, "r"), pclose);
    char line[512];
    while (out && std::fgets(line, sizeof line, out.get()))
        if (std::strstr(line, containing)) return line;
    return {};
}

// The sink's monitor, stamped as it arrives: the first frame whose level is
// under `below` (and not silence) after `armed`.
class MonitorWatch {
public:
    MonitorWatch() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execlp("parec", "parec", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                   "--latency-msec=5", "-d", "@DEFAULT_MONITOR@", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
        if (pid_ > 0) reader_ = std::thread([this] { run(); });
    }
    ~MonitorWatch() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
    }
    MonitorWatch(const MonitorWatch&) = delete;
    MonitorWatch& operator=(const MonitorWatch&) = delete;

    // Armed, the first frame under `below`, or over `above` when that is set.
    std::atomic<int> below{0};
    std::atomic<int> above{0};
    std::atomic<bool> armed{false};
    std::atomic<std::int64_t> seenAt{0};
    std::atomic<std::int64_t> loudFrames{0};

private:
    void run() {
        std::vector<std::int16_t> buffer(4096);
        for (;;) {
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size() * sizeof(std::int16_t));
            if (n <= 0) return;
            const auto now = Clock::now().time_since_epoch().count();
            // Whole frames of this read (a frame cut by the read is lost: no matter here).
            for (ssize_t i = 0; i + 1 < n / 2; i += 2) {
                const int level = std::abs(buffer[static_cast<std::size_t>(i)]);
                if (level > 500) ++loudFrames;
                const bool seen = above > 0 ? level > above : level > 500 && level < below;
                if (armed && seen) {
                    seenAt = now;
                    armed = false;
                }
            }
        }
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
};

// The sink's monitor, kept whole: each frame's sign (left side, +1/-1 past
// 500, else 0) and when each read arrived. A frame's time is then taken two
// ways: when its read arrived, and from its place in the recording, which the
// sink plays at its own steady rate (anchored where a read came soonest after
// the frames it held). The first needs short reads, so a recording that asks
// for them runs the sink at that latency; the second holds at a long one.
class MonitorRecording {
    // In the child: becomes the recorder, or ends at once.
    [[noreturn]] static void execCommand(std::vector<std::string>& command) {
        std::vector<char*> argv;
        for (auto& part : command)
            argv.push_back(part.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }

public:
    // `follow`: the command writes a WAV file there, read as it grows (PipeWire's
    // own recorder, which writes what each of the graph's cycles brings).
    explicit MonitorRecording(std::vector<std::string> command, std::string follow = {})
        : follow_(std::move(follow)) {
        if (!follow_.empty()) {
            std::error_code ignored;
            fs::remove(follow_, ignored);
            pid_ = fork();
            if (pid_ == 0) execCommand(command);
            if (pid_ > 0) reader_ = std::thread([this] { runFollowing(); });
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            execCommand(command);
        }
        ::close(fds[1]);
        fd_ = fds[0];
        if (pid_ > 0) reader_ = std::thread([this] { run(); });
    }
    ~MonitorRecording() { stop(); }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    void stop() {
        stopping_ = true;
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::int64_t frames() {
        std::lock_guard lock(mutex_);
        return static_cast<std::int64_t>(signs_.size());
    }

    struct Read {
        std::int64_t at;  // steady clock, ns
        std::int64_t end; // frames recorded by then
    };
    // After stop().
    const std::vector<std::int8_t>& signs() const { return signs_; }
    const std::vector<Read>& reads() const { return reads_; }
    // The arrival of frame k.
    std::int64_t arrivalOf(std::int64_t k) const {
        const auto it = std::upper_bound(reads_.begin(), reads_.end(), k,
                                         [](std::int64_t f, const Read& r) { return f < r.end; });
        return it == reads_.end() ? reads_.back().at : it->at;
    }
    // Frame k's time from its place: the soonest read bounds when frame 0 played.
    std::int64_t placeOf(std::int64_t k) const {
        std::int64_t origin = INT64_MAX;
        for (const Read& r : reads_)
            origin = std::min(origin, r.at - r.end * 1'000'000'000 / 44100);
        return origin + k * 1'000'000'000 / 44100;
    }

private:
    void runFollowing() {
        int fd = -1;
        std::int64_t offset = -1;
        std::vector<char> bytes(1 << 20);
        std::size_t carry = 0;
        while (!stopping_) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (fd < 0) fd = ::open(follow_.c_str(), O_RDONLY);
            if (fd < 0) continue;
            if (offset < 0) {
                // The samples begin after the "data" chunk's header.
                char head[512];
                const ssize_t n = ::pread(fd, head, sizeof head, 0);
                const std::string text(head, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
                const auto at = text.find("data");
                if (at == std::string::npos || at + 8 > text.size()) continue;
                offset = static_cast<std::int64_t>(at + 8);
            }
            const ssize_t n = ::pread(fd, bytes.data() + carry, bytes.size() - carry, offset);
            if (n <= 0) continue;
            offset += n;
            const auto now = Clock::now().time_since_epoch().count();
            const std::size_t have = carry + static_cast<std::size_t>(n);
            const std::size_t whole = have / 4;
            std::lock_guard lock(mutex_);
            for (std::size_t f = 0; f < whole; ++f) {
                std::int16_t left = 0;
                std::memcpy(&left, bytes.data() + 4 * f, 2);
                signs_.push_back(static_cast<std::int8_t>(left > 500 ? 1 : left < -500 ? -1 : 0));
            }
            reads_.push_back({now, static_cast<std::int64_t>(signs_.size())});
            carry = have - whole * 4;
            std::memmove(bytes.data(), bytes.data() + whole * 4, carry);
        }
        if (fd >= 0) ::close(fd);
    }
    void run() {
        std::vector<std::int16_t> buffer(16384);
        std::size_t carry = 0; // bytes of a frame cut by the last read
        auto* bytes = reinterpret_cast<char*>(buffer.data());
        for (;;) {
            const ssize_t n = ::read(fd_, bytes + carry, buffer.size() * 2 - carry);
            if (n <= 0) return;
            const auto now = Clock::now().time_since_epoch().count();
            const std::size_t have = carry + static_cast<std::size_t>(n);
            const std::size_t whole = have / 4;
            std::lock_guard lock(mutex_);
            for (std::size_t f = 0; f < whole; ++f) {
                const int left = buffer[2 * f];
                signs_.push_back(static_cast<std::int8_t>(left > 500 ? 1 : left < -500 ? -1 : 0));
            }
            reads_.push_back({now, static_cast<std::int64_t>(signs_.size())});
            carry = have - whole * 4;
            std::memmove(bytes, bytes + whole * 4, carry);
        }
    }
    std::string follow_;
    std::atomic<bool> stopping_{false};
    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::int8_t> signs_;
    std::vector<Read> reads_;
};

// Seeks between the file's loud halves (+8000 in its first second, -8000
// after): from the seek (setPosition, then play, as a click does) to the
// first frame of the new half at the sink's monitor, recorded by `command`.
void seekThroughTheServer(AudioMediaDevice& media, const char* what,
                          std::vector<std::string> command, std::string follow = {},
                          const char* sinkWhileRecording = nullptr) {
    MonitorRecording recording(std::move(command), std::move(follow));
    media.setPosition(5000);
    media.play();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    if (sinkWhileRecording)
        std::printf("%-46s %s", sinkWhileRecording,
                    firstLine("pactl list sinks", "configured").c_str());
    std::mt19937 random(11);
    struct Seek {
        std::int64_t at;
        std::int8_t sign;
    };
    std::vector<Seek> seeks;
    for (int run = 0; run < 20; ++run) {
        const bool toFirst = run % 2 == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(250 + random() % 100));
        seeks.push_back(
            {Clock::now().time_since_epoch().count(), static_cast<std::int8_t>(toFirst ? 1 : -1)});
        media.setPosition(toFirst ? 200 : 5000);
        media.play();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    recording.stop();
    const auto& signs = recording.signs();
    if (recording.reads().empty()) {
        std::printf("%-46s no recording\n", what);
        return;
    }
    Stats byArrival, byPlace;
    std::int64_t k = 0;
    const auto n = static_cast<std::int64_t>(signs.size());
    for (const Seek& seek : seeks) {
        // The old half plays on until the new one: its first frame after the seek.
        while (k < n && signs[static_cast<std::size_t>(k)] != -seek.sign)
            ++k;
        while (k < n && signs[static_cast<std::size_t>(k)] != seek.sign)
            ++k;
        if (k >= n) break;
        byArrival.ms.push_back(static_cast<double>(recording.arrivalOf(k) - seek.at) / 1e6);
        byPlace.ms.push_back(static_cast<double>(recording.placeOf(k) - seek.at) / 1e6);
    }
    std::printf("%s\n", what);
    byArrival.print("  to the new audio, when its fragment arrived");
    byPlace.print("  to the new audio, by its place");
}

void throughTheServer(const fs::path& file) {
    const std::vector<int> server = serverPids();
    if (server.empty()) {
        std::printf("%-46s none found (run it under tests/support/pulse_server.sh)\n",
                    "through the sound server:");
        return;
    }
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    zelk::audio::OutputGain gain;
    const zelk::audio::DecoderTable decoders(ZELK_FFMPEG_PLUGIN_PATH);
    AudioMediaDevice media(gain, decoders);
    media.open(file.string());
    media.play();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const Cost ours0 = costOf("self"), server0 = costOf(server);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const Cost ours1 = costOf("self"), server1 = costOf(server);
    const double s = msSince(t0) / 1000;
    std::printf("%-46s %s",
                "the sink, playing:", firstLine("pactl list sinks", "configured").c_str());
    std::printf("%-46s this process %.0f ms, %.1f wake-ups/s; the server (%zu processes) %.0f ms, "
                "%.1f wake-ups/s\n",
                "CPU per 60 s playing, wake-ups", (ours1.cpuMs - ours0.cpuMs) * 60 / s,
                static_cast<double>(ours1.switches - ours0.switches) / s, server.size(),
                (server1.cpuMs - server0.cpuMs) * 60 / s,
                static_cast<double>(server1.switches - server0.switches) / s);

    // The seek through the server, recorded two ways. In 5 ms fragments the
    // recording itself runs the sink (PulseAudio) or the graph (PipeWire) at
    // 5 ms; at the players' own latency: PulseAudio's recording in 1 s
    // fragments, which leaves the sink at the player's 500 ms, and PipeWire's
    // own recorder asking for 8192 frames, which leaves the graph at the
    // quantum the player's stream sets (PipeWire's PulseAudio service delivers
    // 1 s fragments late and in bursts, so its own recorder stands in there).
    const bool pipewire =
        firstLine("pactl info", "Server Name").find("PipeWire") != std::string::npos;
    seekThroughTheServer(media, "seek, the monitor recorded in 5 ms fragments:",
                         {"parec", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                          "--latency-msec=5", "-d", "@DEFAULT_MONITOR@"});
    if (!pipewire) {
        seekThroughTheServer(media, "seek, recorded in 1 s fragments (the sink at its own):",
                             {"parec", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                              "--latency-msec=1000", "-d", "@DEFAULT_MONITOR@"},
                             {}, "the sink, while recorded so:");
    } else {
        const std::string take = (fs::temp_directory_path() / "zelk-bench-monitor.wav").string();
        // PipeWire's own socket is in the folder that holds its PulseAudio service's.
        const char* address = std::getenv("PULSE_SERVER");
        const std::string runtime =
            fs::path(address ? address + 5 : "").parent_path().parent_path();
        seekThroughTheServer(media, "seek, recorded by pw-record (the graph at its own quantum):",
                             {"env", "XDG_RUNTIME_DIR=" + runtime, "pw-record", "--target",
                              "zelk_sink", "-P", "stream.capture.sink=true", "--latency", "8192",
                              "--rate", "44100", "--channels", "2", "--format", "s16", take},
                             take, nullptr);
        std::error_code ignored;
        fs::remove(take, ignored);
    }
    media.setPosition(0);
    media.play();

    // The level from full to a quarter, back between runs: the time until the
    // monitor hears the new level (the file is at 8000 throughout, but for the
    // sign). The recording runs the sink at its own 5 ms latency: the level is
    // set on the stream, and the server applies it to what it holds, at any.
    MonitorWatch monitor;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Stats level;
    for (int run = 0; run < 10 && monitor.loudFrames > 0; ++run) {
        gain.setLevel(0xFFFFFFFFu);
        std::this_thread::sleep_for(std::chrono::milliseconds(400 + 23 * run));
        monitor.below = 4000;
        monitor.armed = true;
        const auto start = Clock::now();
        gain.setLevel(0x40004000u);
        while (monitor.armed && msSince(start) < 2000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!monitor.armed)
            level.ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::duration(monitor.seenAt.load()) -
                                                          start.time_since_epoch())
                    .count());
        monitor.armed = false;
    }
    level.print("level change to the new level at the monitor");

    // Paused a while (the monitor hears silence), then play: to the first loud frame.
    Stats resume;
    gain.setLevel(0xFFFFFFFFu);
    monitor.above = 4000;
    for (int run = 0; run < 10 && monitor.loudFrames > 0; ++run) {
        media.pause();
        std::this_thread::sleep_for(std::chrono::milliseconds(500 + 23 * run));
        monitor.armed = true;
        const auto start = Clock::now();
        media.play();
        while (monitor.armed && msSince(start) < 2000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!monitor.armed)
            resume.ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::duration(monitor.seenAt.load()) -
                                                          start.time_since_epoch())
                    .count());
        monitor.armed = false;
    }
    resume.print("play after a pause to sound at the monitor");
    media.stop();
}

} // namespace

int main(int argc, char** argv) {
    // --server: only the figures through the sound server.
    const bool serverOnly = argc > 1 && std::strcmp(argv[1], "--server") == 0;
    std::string pattern = (fs::temp_directory_path() / "zelk-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path folder = pattern;
    const fs::path track = folder / "halves.wav";
    write(track, wav(44100, 2, 44100 * 3));
    std::printf("output buffer %d frames at 44.1 kHz (%.1f ms), decode queue 500/250 ms\n",
                zelk::audio::outputBufferFrames(44100),
                zelk::audio::outputBufferFrames(44100) * 1000.0 / 44100);
    if (!serverOnly) {
        seekLatency(track);
        deviceLossToSound(track);
        refusal(folder, ZELK_WMA_FIXTURE);
    }
    const fs::path longTrack = folder / "long.wav";
    write(longTrack, wav(44100, 2, 44100 * 20));
    throughTheServer(longTrack);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
