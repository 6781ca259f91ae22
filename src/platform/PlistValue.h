#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>

// Limits for reading property lists that come from disk.
struct PlistLimits {
    qsizetype maxBytes = 32 * 1024 * 1024;
    int maxDepth = 64;
};

// One property-list value of a fixed kind: text, integer, real, boolean, date,
// data, array or dictionary. The kind is kept as it was read or made, so a value
// written and read back is the same value of the same kind (an integer 2 stays
// an integer, a real 2.0 stays a real). A default-made value is null (no kind):
// it stands for "no value" and is never written.
class PlistValue {
public:
    enum class Kind { Null, Text, Integer, Real, Boolean, Date, Data, Array, Dictionary };
    using Array = QList<PlistValue>;
    using Dictionary = QMap<QString, PlistValue>;

    using Limits = PlistLimits;

    PlistValue() = default;
    PlistValue(const QString& text);
    PlistValue(const char* text);
    PlistValue(int value);
    PlistValue(qint64 value);
    PlistValue(double value);
    PlistValue(bool value);
    PlistValue(const QDateTime& date);
    PlistValue(const QByteArray& data);
    PlistValue(const Array& array);
    PlistValue(const Dictionary& dictionary);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // Each getter answers the stored value for its own kind and an empty or zero
    // value for any other kind; no getter converts between kinds.
    QString toText() const;
    qint64 toInteger() const;
    double toReal() const;
    bool toBool() const;
    QDateTime toDate() const;
    QByteArray toData() const;
    Array toArray() const;
    Dictionary toDictionary() const;

    bool operator==(const PlistValue& other) const;
    bool operator!=(const PlistValue& other) const { return !(*this == other); }

    // True when the value (and everything inside it) can be written as XML and
    // read back unchanged: texts and keys hold only characters XML allows, and
    // no null value sits inside an array or dictionary.
    bool isWritable() const;

    // The value as an XML property-list document. Returns an empty array for a
    // null or unwritable value.
    QByteArray toXml() const;

    // Reads an XML property-list document. Documents with a DTD, deeper than the
    // limit, larger than the limit, with an element of too many attributes or
    // malformed in any way give a null value and a reason in *error. With
    // `dropped`, a value inside a dictionary or an array that is well-formed
    // XML but no value of its kind (an integer out of range, an unknown
    // element) is left out and described there instead.
    static PlistValue fromXml(const QByteArray& xml, QString* error = nullptr, const Limits& limits = Limits(),
                              QStringList* dropped = nullptr);

    // The textual name of a kind, as the element name of the XML form.
    static QString kindName(Kind kind);

private:
    using Storage = std::variant<std::monostate, QString, qint64, double, bool, QDateTime, QByteArray,
                                 std::shared_ptr<const Array>, std::shared_ptr<const Dictionary>>;
    Kind kind_ = Kind::Null;
    Storage value_;
};
