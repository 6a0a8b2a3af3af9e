#pragma once

// The key-value record layouts of the package, learner and settings records: type ids and field
// numbers are fixed for good (files on devices hold them).

#include "box_codec.h"
#include "model/learner/center.h"
#include "model/learner/setting.h"
#include "model/learner/user.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"

class BoxStore;

template <> struct BoxTypeId<User> { static constexpr quint8 value = 0; };
template <> struct BoxTypeId<Package> { static constexpr quint8 value = 1; };
template <> struct BoxTypeId<Setting> { static constexpr quint8 value = 2; };
template <> struct BoxTypeId<PackageSetting> { static constexpr quint8 value = 3; };
template <> struct BoxTypeId<Center> { static constexpr quint8 value = 4; };
template <> struct BoxTypeId<ExamContent> { static constexpr quint8 value = 6; };
template <> struct BoxTypeId<CourseStatus> { static constexpr quint8 value = 7; };
template <> struct BoxTypeId<DownloadStatus> { static constexpr quint8 value = 8; };
template <> struct BoxTypeId<RelatedPackage> { static constexpr quint8 value = 9; };

class UserAdapter final : public BoxRecordAdapter<User>
{
    void writeRecord(BoxWriter &writer, const User &record) const override;
    User readRecord(BoxReader &reader) const override;
};

class PackageAdapter final : public BoxRecordAdapter<Package>
{
    void writeRecord(BoxWriter &writer, const Package &record) const override;
    Package readRecord(BoxReader &reader) const override;
};

class SettingAdapter final : public BoxRecordAdapter<Setting>
{
    void writeRecord(BoxWriter &writer, const Setting &record) const override;
    Setting readRecord(BoxReader &reader) const override;
};

class PackageSettingAdapter final : public BoxRecordAdapter<PackageSetting>
{
    void writeRecord(BoxWriter &writer, const PackageSetting &record) const override;
    PackageSetting readRecord(BoxReader &reader) const override;
};

class CenterAdapter final : public BoxRecordAdapter<Center>
{
    void writeRecord(BoxWriter &writer, const Center &record) const override;
    Center readRecord(BoxReader &reader) const override;
};

class ExamContentAdapter final : public BoxRecordAdapter<ExamContent>
{
    void writeRecord(BoxWriter &writer, const ExamContent &record) const override;
    ExamContent readRecord(BoxReader &reader) const override;
};

class CourseStatusAdapter final : public BoxRecordAdapter<CourseStatus>
{
    void writeRecord(BoxWriter &writer, const CourseStatus &record) const override;
    CourseStatus readRecord(BoxReader &reader) const override;
};

// One byte: 0 all, 1 partial, 2 none; any other byte reads as all.
class DownloadStatusAdapter final : public BoxRecordAdapter<DownloadStatus>
{
    void writeRecord(BoxWriter &writer, const DownloadStatus &record) const override;
    DownloadStatus readRecord(BoxReader &reader) const override;
};

class RelatedPackageAdapter final : public BoxRecordAdapter<RelatedPackage>
{
    void writeRecord(BoxWriter &writer, const RelatedPackage &record) const override;
    RelatedPackage readRecord(BoxReader &reader) const override;
};

// Registers the given adapter type unless its type id is taken.
template <typename Adapter>
void registerAdapterOnce(BoxStore &store);
