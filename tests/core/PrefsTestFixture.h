#pragma once

#include "core/CorePreferences.h"
#include "platform/PlistDomain.h"
#include "platform/PlistValue.h"
#include "support/PrivatePreferencesTest.h"

#include <QDir>
#include <QFile>

// The store of PrivatePreferencesTest, with the own domain's file at hand.
class PrefsTest : public PrivatePreferencesTest {
protected:
    QString domainFile() const { return PlistDomain::DomainFilePath(CorePreferences::kOwnDomainId); }

    // The own domain as it is on disk.
    PlistValue::Dictionary onDisk() const
    {
        QFile f(domainFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return PlistValue::fromXml(f.readAll()).toDictionary();
    }

    void writeDomainFile(const PlistValue::Dictionary& values) const
    {
        writeRaw(PlistValue(values).toXml());
    }

    void writeRaw(const QByteArray& bytes) const
    {
        QDir().mkpath(PlistDomain::DomainFolder());
        QFile f(domainFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};
