#pragma once
// The few things that differ between desktop and phone file systems. Only
// Platform.cpp knows the operating system.
#include <optional>
#include <string>

namespace engine::platform {

// Reads a whole file through SDL's file layer (works inside an Android package).
std::optional<std::string> ReadFile(const std::string& path);
// Writes `data` to `path` atomically: a temporary file beside it, flushed to
// the disk, then renamed over the old one.
bool WriteFileAtomic(const std::string& path, const std::string& data);
bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool MakeDirectories(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
std::string ExecutableDirectory();
std::string JoinPath(const std::string& a, const std::string& b);

}  // namespace engine::platform
