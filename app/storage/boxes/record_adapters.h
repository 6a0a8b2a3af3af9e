#pragma once

// The key-value record layouts of the package, learner and settings records: type ids here, field
// numbers in each record's field table (model/record_fields.h); both are fixed for good (files on
// devices hold them).

#include "box_codec.h"
#include "model/learner/center.h"
#include "model/learner/setting.h"
#include "model/learner/user.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class BoxStore;

template <>
struct BoxTypeId<User>
{
    static constexpr quint8 value = 0;
};
template <>
struct BoxTypeId<Package>
{
    static constexpr quint8 value = 1;
};
template <>
struct BoxTypeId<Setting>
{
    static constexpr quint8 value = 2;
};
template <>
struct BoxTypeId<PackageSetting>
{
    static constexpr quint8 value = 3;
};
template <>
struct BoxTypeId<Center>
{
    static constexpr quint8 value = 4;
};
template <>
struct BoxTypeId<ExamContent>
{
    static constexpr quint8 value = 6;
};
template <>
struct BoxTypeId<CourseStatus>
{
    static constexpr quint8 value = 7;
};
template <>
struct BoxTypeId<DownloadStatus>
{
    static constexpr quint8 value = 8;
};
template <>
struct BoxTypeId<RelatedPackage>
{
    static constexpr quint8 value = 9;
};

namespace recordfield {

template <typename T>
struct IsRecordList : std::false_type
{
};
template <typename T>
struct IsRecordList<std::vector<T>> : std::true_type
{
};
template <typename T>
struct BoxOptionalInner
{
    using type = T;
};
template <typename T>
struct BoxOptionalInner<std::optional<T>>
{
    using type = T;
};

// A field as a box value: a list of records, a record of a registered type, or a plain value.
template <typename T>
BoxValue boxValueOf(const T &member)
{
    if constexpr (IsRecordList<T>::value) {
        BoxValue::List list;
        list.reserve(member.size());
        for (const auto &record : member)
            list.push_back(BoxValue::copyOfRecord(record));
        return list;
    } else if constexpr (std::is_enum_v<T>) {
        return BoxValue::copyOfRecord(member);
    } else {
        return BoxValue(member);
    }
}

// Collects a record's fields with a box field number, in ascending number.
class BoxFieldWriter
{
public:
    template <typename Key, typename T, typename Rule>
    void field(Key, int number, const T &member, const Rule &)
    {
        if (number >= 0)
            _fields.emplace_back(static_cast<quint8>(number), boxValueOf(member));
    }

    std::vector<std::pair<quint8, BoxValue>> take()
    {
        std::stable_sort(_fields.begin(), _fields.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        return std::move(_fields);
    }

private:
    std::vector<std::pair<quint8, BoxValue>> _fields;
};

// Fills a record's fields by box field number, by the rules of model/record_fields.h.
class BoxFieldReader
{
public:
    explicit BoxFieldReader(const RecordFields &fields)
        : _f(fields)
    {
    }

    template <typename Key, typename T>
    void field(Key, int number, T &member, Required) const
    {
        if (number >= 0)
            member = requiredValue<T>(quint8(number));
    }

    template <typename Key, typename T>
    void field(Key, int number, std::optional<T> &member, Optional) const
    {
        if (number >= 0)
            member = _f.optional<T>(quint8(number));
    }

    template <typename Key, typename T, typename V>
    void field(Key, int number, T &member, const Default<V> &rule) const
    {
        if (number < 0)
            return;
        using Value = typename BoxOptionalInner<T>::type;
        constexpr bool isOptional = !std::is_same_v<Value, T>;
        if (rule.inBox && !_f.has(quint8(number)))
            member = Value(rule.value);
        else if constexpr (isOptional)
            member = _f.optional<Value>(quint8(number));
        else
            member = requiredValue<T>(quint8(number));
    }

private:
    template <typename T>
    T requiredValue(quint8 number) const
    {
        if constexpr (IsRecordList<T>::value)
            return _f.requiredRecordList<typename T::value_type>(number);
        else if constexpr (std::is_enum_v<T>)
            return _f.requiredRecord<T>(number);
        else
            return _f.required<T>(number);
    }

    const RecordFields &_f;
};

} // namespace recordfield

// The box adapter of a record with a field table (model/record_fields.h): the body is the
// table's fields that have a box field number.
template <typename Record>
class FieldTableAdapter : public BoxRecordAdapter<Record>
{
protected:
    void writeRecord(BoxWriter &writer, const Record &record) const override
    {
        recordfield::BoxFieldWriter table;
        Record::fields(table, record);
        writer.fields(table.take());
    }
    Record readRecord(BoxReader &reader) const override
    {
        const RecordFields fields = reader.fields(recordName());
        Record record = recordfield::blankRecord<Record>();
        const recordfield::BoxFieldReader table(fields);
        Record::fields(table, record);
        return record;
    }
    // The record's name in the messages of a record that cannot be read.
    virtual QString recordName() const = 0;
};

class UserAdapter final : public FieldTableAdapter<User>
{
    QString recordName() const override { return QStringLiteral("User"); }
};

class PackageAdapter final : public FieldTableAdapter<Package>
{
    QString recordName() const override { return QStringLiteral("Package"); }
};

class SettingAdapter final : public FieldTableAdapter<Setting>
{
    QString recordName() const override { return QStringLiteral("Setting"); }
};

class PackageSettingAdapter final : public FieldTableAdapter<PackageSetting>
{
    QString recordName() const override { return QStringLiteral("PackageSetting"); }
};

class CenterAdapter final : public FieldTableAdapter<Center>
{
    QString recordName() const override { return QStringLiteral("Center"); }
};

class ExamContentAdapter final : public FieldTableAdapter<ExamContent>
{
    QString recordName() const override { return QStringLiteral("ExamContent"); }
};

class CourseStatusAdapter final : public FieldTableAdapter<CourseStatus>
{
    QString recordName() const override { return QStringLiteral("CourseStatus"); }
};

// One byte: 0 all, 1 partial, 2 none; any other byte reads as all.
class DownloadStatusAdapter final : public BoxRecordAdapter<DownloadStatus>
{
    void writeRecord(BoxWriter &writer, const DownloadStatus &record) const override;
    DownloadStatus readRecord(BoxReader &reader) const override;
};

class RelatedPackageAdapter final : public FieldTableAdapter<RelatedPackage>
{
    QString recordName() const override { return QStringLiteral("RelatedPackage"); }
};

// Registers the given adapter type unless its type id is taken.
template <typename Adapter>
void registerAdapterOnce(BoxStore &store);
