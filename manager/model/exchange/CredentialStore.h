// Where a saved server password lives: the platform's credential store, never
// the settings file. Tests put a store of their own behind the same interface.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace manager {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // False when the platform has no store to keep a password in.
    virtual bool Available() = 0;
    virtual std::optional<std::string> Read(const std::string& login) = 0;
    virtual bool Write(const std::string& login, const std::string& password) = 0;
    virtual bool Remove(const std::string& login) = 0;
};

// The platform's credential store, the service named after the installation.
std::unique_ptr<CredentialStore> MakePlatformCredentialStore();

}  // namespace manager
