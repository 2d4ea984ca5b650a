/*
 * Checks one row of the play list and turns the checks that fail into message boxes. CheckRow
 * copies its answers into a RowChecks value, so Report can run later, when the selection may have
 * moved, and still speak of the same row.
 */
#include "playback/PlayConditions.h"

#include "platform/FileSystem.h"
#include "toolkit/Application.h"
#include "toolkit/ListView.h"

namespace zelk {

namespace {
constexpr const char* NoTrackSelected = "Не выбран трек, или список пуст";
constexpr const char* FormatNotSupported = "Данный формат, не поддерживается";
constexpr const char* TrackMissing = "Запрашиваемый трек, отсутствует на компьютере";
} // namespace

bool TrackFilePresent(const platform::FileSystem& files, const std::string& path) {
    if (path.empty()) return false;
    const auto status = files.status(path);
    // A failed status lookup counts as absent, and the test comes first because an empty result
    // must not be dereferenced.
    return status && status->type != platform::FileType::Folder;
}

void RowChecks::Report(Application& app) const {
    if (!selected) {
        app.ShowMessage(NoTrackSelected);
        return;
    }
    // Both boxes can open for one row, the format first.
    if (!supported) app.ShowMessage(FormatNotSupported);
    if (!present) app.ShowMessage(TrackMissing);
}

RowChecks CheckRow(const TListView& list, int index, const platform::FileSystem& files) {
    // Back from row 0 asks for index -1 and gets all three checks false.
    if (index < 0 || index >= list.Items.Count()) return {};
    const TListItem& row = list.Items.Item(index);
    const std::string path = row.SubItems.empty() ? std::string() : row.SubItems.front();
    return {true, TrackFilePresent(files, path), SupportedTrackFormat(path)};
}

} // namespace zelk
