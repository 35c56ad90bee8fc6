#include "platform/qsettingsstore.h"

#include <QStringList>

namespace brev {

QSettingsStore::QSettingsStore() : settings_(open()) {}

QSettingsStore::QSettingsStore(const QString& filePath) : filePath_(filePath), settings_(open()) {}

std::unique_ptr<QSettings> QSettingsStore::open() const {
    auto settings = filePath_.isEmpty()
                        ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                      "brev", "brev")
                        : std::make_unique<QSettings>(filePath_, QSettings::IniFormat);
    // Never fall back to writing the file in place: a half-written file would
    // lose the profiles already saved.
    settings->setAtomicSyncRequired(true);
    return settings;
}

std::optional<QString> QSettingsStore::read(const QString& section, const QString& key) {
    const QVariant value = settings_->value(section + QLatin1Char('/') + key);
    if (!value.isValid())
        return std::nullopt;
    // An unquoted text with commas (a hand edit) comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (!value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

bool QSettingsStore::write(const QString& section, const QString& key, const QString& value) {
    if (!settings_->isWritable())
        return false;
    settings_->setValue(section + QLatin1Char('/') + key, value);
    return true;
}

bool QSettingsStore::flush() {
    if (!settings_->isWritable())
        return false;
    // QSettings keeps the first error it meets for good (a failed flush, or a
    // hand-edited file it could not fully parse), so each flush after one
    // starts on a fresh object. The writes still pending live in Qt's shared
    // copy of the file and go out with the new object.
    if (settings_->status() != QSettings::NoError)
        settings_ = open();
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

} // namespace brev
