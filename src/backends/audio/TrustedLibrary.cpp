/*
 * Loads a shared library from an absolute path once its file and folder have passed ownership and
 * permission checks, then looks up symbols in it. TrustedLibrary::open resolves links first, runs
 * moduleTrustProblem on the result and gives that same resolved path to dlopen, so the checks and
 * the load use one name. Failures in open and symbol are thrown as AudioModuleError, while
 * moduleTrustProblem called directly returns its reason as text.
 */
#include "backends/audio/TrustedLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace zelk::audio {

namespace {

// dlerror gives out a message once and then forgets it, so this has to run right after the failing
// call, before any other dl function.
std::string loaderError() {
    const char* text = dlerror();
    return text ? std::string(text) : std::string("неизвестная ошибка");
}

bool ownedByUs(const struct stat& info) {
    return info.st_uid == ::geteuid() || info.st_uid == 0;
}

bool othersMayWrite(const struct stat& info) {
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The path with every link resolved, or empty with errno set.
std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string canonicalTrusted(const std::string& path) {
    // Tested before resolving, because realpath would turn a relative name into an absolute one
    // based on the current folder.
    if (path.empty() || path.front() != '/')
        throw AudioModuleError("путь к модулю звука не абсолютный: " + path);
    const std::string real = resolved(path);
    if (real.empty()) {
        if (errno == ENOENT) throw AudioModuleError("не найден модуль звука " + path);
        throw AudioModuleError("модуль звука " + path + " недоступен: " + std::strerror(errno));
    }
    if (auto problem = moduleTrustProblem(real)) throw AudioModuleError(*problem);
    return real;
}

} // namespace

std::optional<std::string> moduleTrustProblem(const std::string& path) {
    const std::string real = resolved(path);
    if (real.empty()) return "модуль звука " + path + " недоступен: " + std::strerror(errno);
    struct stat file {};
    if (::stat(real.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return "модуль звука " + real + " не является файлом";
    if (!ownedByUs(file)) return "модуль звука " + real + " принадлежит другому пользователю";
    if (othersMayWrite(file)) return "модуль звука " + real + " могут изменить другие пользователи";
    // "/opt/x/a.so" gives "/opt/x"; for "/a.so" the slash is at 0, and the minimum of 1 keeps "/"
    // instead of an empty name.
    const std::string folder = real.substr(0, std::max<std::size_t>(real.rfind('/'), 1));
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0)
        return "папка " + folder + " недоступна: " + std::strerror(errno);
    if (!ownedByUs(dir)) return "папка " + folder + " принадлежит другому пользователю";
    if (othersMayWrite(dir)) return "в папку " + folder + " могут писать другие пользователи";
    return std::nullopt;
}

// Only drops a reference: open passes RTLD_NODELETE, so the code stays mapped and addresses got
// from symbol() outlive the object.
void TrustedLibrary::Closer::operator()(void* handle) const noexcept {
    dlclose(handle);
}

TrustedLibrary TrustedLibrary::open(const std::string& path) {
    // A relative name would be searched for in LD_LIBRARY_PATH and the
    // current folder: only the copy the player's own layout names is used,
    // and only when no other user can have planted it.
    const std::string real = canonicalTrusted(path);
    std::unique_ptr<void, Closer> handle(
        dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!handle)
        throw AudioModuleError("не удалось загрузить модуль звука " + real + ": " + loaderError());
    return TrustedLibrary(std::move(handle), real);
}

void* TrustedLibrary::symbol(const char* name) const {
    dlerror();
    void* symbol = dlsym(handle_.get(), name);
    if (!symbol) throw AudioModuleError("в модуле звука " + path_ + " нет точки входа");
    return symbol;
}

} // namespace zelk::audio
