/*
 * Keeps named values in INI files through QSettings, one file per root. The free functions open
 * the root's file, check that it can be used, and wrap it in a key that stays inside its group for
 * its whole life. Numbers are stored as decimal text, and a write reports success only after the
 * file has been synced.
 */
#include "Registry.h"

#include <QSettings>

#include <algorithm>

namespace {

constexpr const char* kOrganization = "Bellwyn";
constexpr const char* kRegistryFile = "Registry";

// QSettings separates nested groups with '/', so "A\B" becomes group "A/B", with B inside A.
QString KeyGroup(const std::string& subkey) {
    std::string group = subkey;
    std::replace(group.begin(), group.end(), '\\', '/');
    return QString::fromStdString(group);
}

std::unique_ptr<QSettings> OpenRoot(RegistryRoot root) {
    const QSettings::Scope scope =
        root == RegistryRoot::CurrentUser ? QSettings::UserScope : QSettings::SystemScope;
    return std::make_unique<QSettings>(QSettings::IniFormat, scope, kOrganization, kRegistryFile);
}

}  // namespace

RegistryKey::RegistryKey(std::unique_ptr<QSettings> file, const std::string& subkey)
    : file_(std::move(file)) {
    file_->beginGroup(KeyGroup(subkey));
}

// Defaulted here rather than in the header, where QSettings is only declared and a unique_ptr to
// it could not be destroyed.
RegistryKey::~RegistryKey() = default;
RegistryKey::RegistryKey(RegistryKey&&) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&&) noexcept = default;

bool RegistryKey::ReadDword(const std::string& valueName, uint32_t& value) const {
    const QVariant stored = file_->value(QString::fromStdString(valueName));
    bool ok = false;
    const qulonglong number = stored.toString().toULongLong(&ok);
    // Text that is not a decimal number, or one such as 4294967296 that needs more than 32 bits,
    // fails and leaves value untouched.
    if (!stored.isValid() || !ok || number > UINT32_MAX) {
        return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}

bool RegistryKey::WriteDword(const std::string& valueName, uint32_t value) {
    file_->setValue(QString::fromStdString(valueName), QString::number(value));
    // Forces the change out to disk now, so that status() reflects this write.
    file_->sync();
    return file_->status() == QSettings::NoError;
}

bool RegistryKey::ReadString(const std::string& valueName, std::string& value) const {
    const QVariant stored = file_->value(QString::fromStdString(valueName));
    if (!stored.isValid()) {
        return false;
    }
    value = stored.toString().toStdString();
    return true;
}

bool RegistryKey::WriteString(const std::string& valueName, const std::string& value) {
    file_->setValue(QString::fromStdString(valueName), QString::fromStdString(value));
    file_->sync();
    return file_->status() == QSettings::NoError;
}

std::unique_ptr<RegistryKey> RegOpenOrCreateKey(RegistryRoot root, const std::string& subkey,
                                                RegistryAccess access, bool create) {
    std::unique_ptr<QSettings> file = OpenRoot(root);
    if (access == RegistryAccess::Write && !file->isWritable()) {
        return nullptr;
    }
    if (!create) {
        file->beginGroup(KeyGroup(subkey));
        // A group exists only through its contents, so one without values or subgroups counts as
        // missing.
        const bool exists = !file->childKeys().isEmpty() || !file->childGroups().isEmpty();
        // Must close the group again: the RegistryKey constructor enters it itself, and would
        // otherwise land in a nested copy.
        file->endGroup();
        if (!exists) {
            return nullptr;
        }
    }
    return std::make_unique<RegistryKey>(std::move(file), subkey);
}

bool RegReadDword(RegistryRoot root, const std::string& subkey, const std::string& valueName,
                  uint32_t& value) {
    const std::unique_ptr<RegistryKey> key = RegOpenOrCreateKey(root, subkey, RegistryAccess::Read, false);
    return key && key->ReadDword(valueName, value);
}

bool RegWriteDword(RegistryRoot root, const std::string& subkey, const std::string& valueName,
                   uint32_t value) {
    const std::unique_ptr<RegistryKey> key = RegOpenOrCreateKey(root, subkey, RegistryAccess::Write, true);
    return key && key->WriteDword(valueName, value);
}
