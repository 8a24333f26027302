#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QSettings;

// 32-bit values kept under keys such as "Software\Bellwyn", in place of the system registry. Each root is an
// INI file: the user's under the user's configuration folder, the machine's under the system configuration
// folders (read-only for ordinary users). A key is a group of that file; both '\' and '/' separate its parts.
enum class RegistryRoot { CurrentUser, LocalMachine };
enum class RegistryAccess { Read, Write };

class RegistryKey {
public:
    RegistryKey(std::unique_ptr<QSettings> file, const std::string& subkey);
    ~RegistryKey();
    RegistryKey(RegistryKey&&) noexcept;
    RegistryKey& operator=(RegistryKey&&) noexcept;

    bool ReadDword(const std::string& valueName, uint32_t& value) const;
    bool WriteDword(const std::string& valueName, uint32_t value);
    bool ReadString(const std::string& valueName, std::string& value) const;
    bool WriteString(const std::string& valueName, const std::string& value);

private:
    std::unique_ptr<QSettings> file_;
};

// Opens the key, or with create opens or creates it; nothing when it does not exist or cannot be written
// with write access.
std::unique_ptr<RegistryKey> RegOpenOrCreateKey(RegistryRoot root, const std::string& subkey,
                                                RegistryAccess access, bool create);
// True when a 32-bit value was read.
bool RegReadDword(RegistryRoot root, const std::string& subkey, const std::string& valueName,
                  uint32_t& value);
// True when the value was stored as a 32-bit number; the key is created when missing.
bool RegWriteDword(RegistryRoot root, const std::string& subkey, const std::string& valueName,
                   uint32_t value);
