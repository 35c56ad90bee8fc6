#pragma once
// The per-user settings store of the game over QSettings: on Linux the file
// ~/.config/brev/brev.conf, elsewhere the platform's own per-user store.

#include "platform/services.h"

#include <QSettings>
#include <memory>

namespace brev {

class QSettingsStore : public SettingsStore {
  public:
    // The user's own store of application `brev`.
    QSettingsStore();
    // An INI file at `filePath` (tests, or a store kept elsewhere).
    explicit QSettingsStore(const QString& filePath);

    std::optional<QString> read(const QString& section, const QString& key) override;
    // Refused (false, nothing changed) when the store cannot be written.
    bool write(const QString& section, const QString& key, const QString& value) override;
    // Writes through a temporary file that replaces the old one only once it
    // is complete, so a failed flush leaves what was stored before intact.
    bool flush() override;

  private:
    std::unique_ptr<QSettings> open() const;

    QString filePath_; // empty for the user's own store
    std::unique_ptr<QSettings> settings_;
};

} // namespace brev
