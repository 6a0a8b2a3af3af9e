/*
 * Encodes a download status as a single byte, and registers adapters with a store unless their
 * type id is taken.
 */
#include "record_adapters.h"

#include "box_store.h"

void DownloadStatusAdapter::writeRecord(BoxWriter &w, const DownloadStatus &s) const
{
    // The byte is the whole body, with no field count; explicit numbers keep it independent of the
    // enum's order.
    w.byte(s == DownloadStatus::partial ? 1 : s == DownloadStatus::none ? 2 : 0);
}

DownloadStatus DownloadStatusAdapter::readRecord(BoxReader &r) const
{
    switch (r.byte()) {
    case 1:
        return DownloadStatus::partial;
    case 2:
        return DownloadStatus::none;
    default:
        return DownloadStatus::all;
    }
}

template <typename Adapter>
void registerAdapterOnce(BoxStore &store)
{
    auto adapter = std::make_unique<Adapter>();
    // When the id is taken, the new adapter is destroyed here and the earlier one stays.
    if (!store.isAdapterRegistered(adapter->typeId()))
        store.registerAdapter(std::move(adapter));
}

// The template's body is visible only here, so an adapter registered from another source file
// needs its line in this list to link.
template void registerAdapterOnce<UserAdapter>(BoxStore &);
template void registerAdapterOnce<PackageAdapter>(BoxStore &);
template void registerAdapterOnce<SettingAdapter>(BoxStore &);
template void registerAdapterOnce<PackageSettingAdapter>(BoxStore &);
template void registerAdapterOnce<CenterAdapter>(BoxStore &);
template void registerAdapterOnce<ExamContentAdapter>(BoxStore &);
template void registerAdapterOnce<CourseStatusAdapter>(BoxStore &);
template void registerAdapterOnce<DownloadStatusAdapter>(BoxStore &);
template void registerAdapterOnce<RelatedPackageAdapter>(BoxStore &);
