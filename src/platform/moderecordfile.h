#pragma once
// The mode record in a small text file beside the settings store, written
// whole like the store (platform/wholefile.h).

#include "platform/services.h"

#include <QString>

namespace brev {

class ModeRecordFile : public ModeRecord {
  public:
    // The record of the store kept in `storeFile`; nothing is touched before
    // the first call.
    explicit ModeRecordFile(const QString& storeFile);

    // Nothing for a missing file, one that is not a regular file, is larger
    // than a record can be or does not hold one.
    std::optional<ModeSwitch> read() override;
    bool write(const ModeSwitch& modes) override;
    void remove() override;

    // The record file of the store in `storeFile`.
    static QString recordFileOf(const QString& storeFile);

  private:
    QString path_;
};

} // namespace brev
