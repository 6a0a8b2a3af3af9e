#include "record_adapters.h"

#include "box_store.h"
#include "model/json/json_fields.h"

namespace {

template <typename T>
BoxValue::List recordList(const std::vector<T> &records)
{
    BoxValue::List list;
    list.reserve(records.size());
    for (const T &record : records)
        list.push_back(BoxValue::copyOfRecord(record));
    return list;
}

}

void UserAdapter::writeRecord(BoxWriter &w, const User &u) const
{
    w.fields({ { 0, u.id }, { 1, u.username }, { 2, u.name }, { 3, u.phone }, { 4, u.email }, { 5, u.country },
               { 6, u.gender }, { 7, u.type }, { 8, u.referrer }, { 10, u.regno }, { 11, u.localUserId },
               { 12, u.isBaseUser }, { 13, u.createdAt }, { 14, u.updatedAt }, { 15, u.lastActiveAt },
               { 16, u.profileColor } });
}

User UserAdapter::readRecord(BoxReader &r) const
{
    const RecordFields f = r.fields(QStringLiteral("User"));
    User u(f.required<QString>(2), f.required<QString>(3), f.required<QString>(1));
    u.id = f.optional<qint64>(0);
    u.email = f.optional<QString>(4);
    u.country = f.required<QString>(5);
    u.gender = f.optional<QString>(6);
    u.type = f.optional<QString>(7);
    u.referrer = f.optional<QString>(8);
    u.regno = f.optional<QString>(10);
    u.localUserId = f.optional<QString>(11);
    u.isBaseUser = f.optional<bool>(12).value_or(false);
    u.createdAt = f.optional<QDateTime>(13);
    u.updatedAt = f.optional<QDateTime>(14);
    u.lastActiveAt = f.optional<QDateTime>(15);
    u.profileColor = f.optional<qint64>(16);
    return u;
}

void PackageAdapter::writeRecord(BoxWriter &w, const Package &p) const
{
    w.fields({ { 0, p.id }, { 1, p.name }, { 2, p.logo }, { 4, p.identifier }, { 5, recordList(p.exam_contents) },
               { 6, p.has_theory }, { 7, p.display_name }, { 8, p.syllabus_url }, { 9, p.topic_mapped },
               { 11, p.year_version }, { 12, recordList(p.related_packages) } });
}

Package PackageAdapter::readRecord(BoxReader &r) const
{
    const RecordFields f = r.fields(QStringLiteral("Package"));
    Package p;
    p.id = f.required<qint64>(0);
    p.name = f.required<QString>(1);
    p.logo = f.optional<QString>(2);
    p.identifier = f.required<QString>(4);
    p.exam_contents = f.requiredRecordList<ExamContent>(5);
    p.has_theory = f.required<bool>(6);
    p.display_name = f.required<QString>(7);
    p.syllabus_url = f.optional<QString>(8).value_or(QString());
    p.topic_mapped = f.required<bool>(9);
    p.year_version = f.required<QString>(11);
    p.related_packages = f.recordListOrEmpty<RelatedPackage>(12);
    return p;
}

void SettingAdapter::writeRecord(BoxWriter &w, const Setting &s) const
{
    w.fields({ { 0, s.active_user }, { 1, s.unique_key }, { 2, s.active_package }, { 3, s.is_first_launch } });
}

Setting SettingAdapter::readRecord(BoxReader &r) const
{
    const RecordFields f = r.fields(QStringLiteral("Setting"));
    Setting s(f.required<QString>(1));
    s.active_user = f.optional<qint64>(0);
    s.active_package = f.optional<qint64>(2);
    s.is_first_launch = f.required<bool>(3);
    return s;
}

void PackageSettingAdapter::writeRecord(BoxWriter &w, const PackageSetting &s) const
{
    w.fields({ { 1, s.package_id }, { 5, s.course_update_check_time } });
}

PackageSetting PackageSettingAdapter::readRecord(BoxReader &r) const
{
    const RecordFields f = r.fields(QStringLiteral("PackageSetting"));
    PackageSetting s(f.required<qint64>(1));
    s.course_update_check_time = f.optional<qint64>(5);
    return s;
}

void CenterAdapter::writeRecord(BoxWriter &w, const Center &c) const
{
    w.fields({ { 0, c.id }, { 1, c.name }, { 2, c.logo }, { 3, c.logo_file_path }, { 4, c.phone }, { 5, c.email },
               { 6, c.type }, { 7, c.address }, { 8, c.website }, { 9, c.can_customize }, { 10, c.updated_at } });
}

Center CenterAdapter::readRecord(BoxReader &r) const
{
    const RecordFields f = r.fields(QStringLiteral("Center"));
    Center c;
    c.id = f.required<qint64>(0);
    c.name = f.optional<QString>(1);
    c.logo = f.optional<QString>(2);
    c.logo_file_path = f.optional<QString>(3);
    c.phone = f.optional<QString>(4);
    c.email = f.optional<QString>(5);
    c.type = f.optional<QString>(6);
    c.address = f.optional<QString>(7);
    c.website = f.optional<QString>(8);
    c.can_customize = f.required<bool>(9);
    c.updated_at = f.optional<QString>(10);
    return c;
}

void ExamContentAdapter::writeRecord(BoxWriter &w, const ExamContent &e) const
{
    w.fields({ { 0, e.id }, { 1, e.exam_name }, { 2, e.fullname }, { 3, recordList(e.courses) },
               { 4, BoxValue::copyOfRecord(e.downloadStatus) } });
}

ExamContent ExamContentAdapter::readRecord(BoxReader &r) const
{
    const RecordFields f = r.fields(QStringLiteral("ExamContent"));
    ExamContent e;
    e.id = f.required<qint64>(0);
    e.exam_name = f.required<QString>(1);
    e.fullname = f.optional<QString>(2);
    e.courses = f.requiredRecordList<CourseStatus>(3);
    e.downloadStatus = f.requiredRecord<DownloadStatus>(4);
    return e;
}

void CourseStatusAdapter::writeRecord(BoxWriter &w, const CourseStatus &c) const
{
    w.fields({ { 0, c.id }, { 1, c.exam_content_id }, { 2, c.course_code }, { 3, c.downloaded },
               { 4, c.topics_count }, { 5, c.sessions_count }, { 6, c.version }, { 7, c.installed_version },
               { 8, c.isArchived }, { 9, c.file_size } });
}

CourseStatus CourseStatusAdapter::readRecord(BoxReader &r) const
{
    const RecordFields f = r.fields(QStringLiteral("CourseStatus"));
    CourseStatus c;
    c.id = f.required<qint64>(0);
    c.exam_content_id = f.required<qint64>(1);
    c.course_code = f.required<QString>(2);
    c.downloaded = f.required<bool>(3);
    c.topics_count = f.required<qint64>(4);
    c.sessions_count = f.required<qint64>(5);
    c.version = f.required<qint64>(6);
    c.installed_version = f.required<qint64>(7);
    c.isArchived = f.required<bool>(8);
    c.file_size = f.optional<qint64>(9);
    return c;
}

void DownloadStatusAdapter::writeRecord(BoxWriter &w, const DownloadStatus &s) const
{
    w.byte(s == DownloadStatus::partial ? 1 : s == DownloadStatus::none ? 2 : 0);
}

DownloadStatus DownloadStatusAdapter::readRecord(BoxReader &r) const
{
    switch (r.byte()) {
    case 1: return DownloadStatus::partial;
    case 2: return DownloadStatus::none;
    default: return DownloadStatus::all;
    }
}

void RelatedPackageAdapter::writeRecord(BoxWriter &w, const RelatedPackage &p) const
{
    w.fields({ { 0, p.id }, { 1, p.display_name }, { 2, p.identifier }, { 3, p.logo } });
}

RelatedPackage RelatedPackageAdapter::readRecord(BoxReader &r) const
{
    const RecordFields f = r.fields(QStringLiteral("RelatedPackage"));
    RelatedPackage p;
    p.id = f.required<qint64>(0);
    p.display_name = f.required<QString>(1);
    p.identifier = f.required<QString>(2);
    p.logo = f.optional<QString>(3);
    return p;
}

template <typename Adapter>
void registerAdapterOnce(BoxStore &store)
{
    auto adapter = std::make_unique<Adapter>();
    if (!store.isAdapterRegistered(adapter->typeId()))
        store.registerAdapter(std::move(adapter));
}

template void registerAdapterOnce<UserAdapter>(BoxStore &);
template void registerAdapterOnce<PackageAdapter>(BoxStore &);
template void registerAdapterOnce<SettingAdapter>(BoxStore &);
template void registerAdapterOnce<PackageSettingAdapter>(BoxStore &);
template void registerAdapterOnce<CenterAdapter>(BoxStore &);
template void registerAdapterOnce<ExamContentAdapter>(BoxStore &);
template void registerAdapterOnce<CourseStatusAdapter>(BoxStore &);
template void registerAdapterOnce<DownloadStatusAdapter>(BoxStore &);
template void registerAdapterOnce<RelatedPackageAdapter>(BoxStore &);
