#pragma once

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "platform/PlistDomain.h"
#include "platform/PlistValue.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test gets its own empty configuration folder and a store that has not
// been loaded; message boxes are collected instead of shown.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        CorePreferences::ResetForTests();
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { messages << text; });
    }

    void TearDown() override
    {
        CoreBasicUI::SetMsgBoxInterceptor({});
        CorePreferences::ResetForTests();
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }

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

    QTemporaryDir dir;
    QByteArray savedConfig;
    QStringList messages;
};
