#include "shell/Unit5.h"

#include "app/Globals.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "platform/MediaDevice.h"
#include "playback/PlayConditions.h"
#include "playback/TimeFormat.h"
#include "playlist/Unit2.h"
#include "shell/TrackPath.h"

namespace zelk {
namespace {

constexpr const char* kNothingSelected = "Список пуст или трек не выбран";

// Stands in where the platform has no device to read lengths with.
class NoLengthDevice final : public platform::MediaDevice {
public:
    void open(const std::string&) override { fail(); }
    // Succeeds where its neighbours throw: nothing is ever open here, so there is nothing to
    // release.
    void close() override {}
    void play() override { fail(); }
    void pause() override { fail(); }
    void stop() override { fail(); }
    void eject() override { fail(); }
    std::int64_t position() const override { return 0; }
    void setPosition(std::int64_t) override { fail(); }
    std::int64_t length() const override { fail(); }
    platform::MediaMode mode() const override { return platform::MediaMode::NotOpen; }

private:
    // Being noreturn, it lets length() end without a return value.
    [[noreturn]] static void fail() { throw platform::MediaError(platform::kNoDeviceOpen); }
};

platform::MediaDevice& infoDevice(Application& app,
                                  std::unique_ptr<platform::MediaDevice>& fallback) {
    if (app.Platform().infoMedia) return *app.Platform().infoMedia;
    fallback = std::make_unique<NoLengthDevice>();
    return *fallback;
}

void label(TLabel& l, const char* text, int left, int top, int width) {
    l.SetCaption(text);
    l.SetBounds(left, top, width, 16);
}

void field(TMemo& m, int left, int top, int width, int height, bool wrap) {
    m.SetBounds(left, top, width, height);
    m.SetStyle(true, wrap, true);
}

} // namespace

// RzTabControl1 must stay declared ahead of the controls that are given its address, because
// members are initialised in declaration order, whatever the order written here.
TInfoTrack::TInfoTrack(Application& app)
    : TForm(app, "InfoTrack"), RzTabControl1(make<TGroupBox>("RzTabControl1", this)),
      Image1(make<TImage>("Image1", &RzTabControl1)),
      Label1(make<TLabel>("Label1", &RzTabControl1)), Memo1(make<TMemo>("Memo1", &RzTabControl1)),
      Label2(make<TLabel>("Label2", &RzTabControl1)), Memo2(make<TMemo>("Memo2", &RzTabControl1)),
      Label3(make<TLabel>("Label3", &RzTabControl1)), Memo3(make<TMemo>("Memo3", &RzTabControl1)),
      Label4(make<TLabel>("Label4", &RzTabControl1)),
      Label5(make<TLabel>("Label5", &RzTabControl1)), Button1(make<TButton>("Button1", this)),
      MediaInfo(make<TMediaPlayer>("MediaInfo", infoDevice(app, noDevice_))) {
    SetCaption("Свойства");
    SetFrameless(false);
    SetBounds(290, 112, 414, 273);
    SetFormStyle(TFormStyle::StayOnTop);

    RzTabControl1.SetBounds(8, 8, 401, 233);
    Image1.SetPicture("InfoTrack/Image1");
    Image1.SetBounds(8, 8, 57, 57);
    // Each label as wide as the room before its field.
    label(Label1, "Имя трека:", 6, 72, 62);
    // The label starts at 6 and is 62 wide, so the field begins at 68; the rows below add up
    // likewise, 8 + 84 = 92 and 8 + 64 = 72.
    field(Memo1, 68, 73, 321, 33, true);
    label(Label2, "Расположение:", 8, 104, 84);
    field(Memo2, 92, 105, 185, 33, true);
    label(Label3, "Тип трека:", 8, 136, 64);
    field(Memo3, 72, 136, 185, 17, false);
    label(Label4, "Длительность:", 8, 168, 84);
    label(Label5, texts::ZeroTime, 92, 168, 100);
    Button1.SetCaption("OK");
    Button1.SetBounds(324, 244, 75, 25);

    Button1.OnClick = [this] { Button1Click(); };
}

TInfoTrack::~TInfoTrack() = default;

void TInfoTrack::Button1Click() {
    Close();
}

void TInfoTrack::ShowTrackProperties() {
    // Whatever happens below, the dialog's device holds no file afterwards.
    struct CloseDevice {
        TMediaPlayer& media;
        // Done in a destructor, so the early return and an exception from Open or Length are
        // covered too.
        ~CloseDevice() { media.Close(); }
    } closeAtEnd{MediaInfo};

    auto& list = PlayList->ListView1;
    const int index = list.ItemIndex();
    if (index < 0) {
        App().ShowMessage(kNothingSelected);
        return;
    }
    // Shown before the length is read, so a track that cannot be opened still brings up the dialog
    // with its name, folder and type.
    Show();
    const TListItem& item = list.Items[index];
    // The first sub-item is the row's file path; a row without sub-items gives an empty path and
    // thus an empty folder field.
    const std::string path = item.SubItems.empty() ? std::string() : item.SubItems.front();
    Memo1.Clear();
    Memo1.SetText(item.Caption);
    Memo2.Clear();
    Memo2.SetText(TrackFolder(path));
    Memo3.Clear();
    Memo3.SetText(TrackExtension(path));

    // The track in the player is not opened a second time, also while it plays.
    std::int64_t length = 0;
    // The match is on the exact text of the path: the same file spelled differently goes through
    // MediaInfo.
    if (path == Plor->Media.FileName) {
        length = Plor->Media.Length();
    } else {
        MediaInfo.FileName = path;
        MediaInfo.Open();
        length = MediaInfo.Length();
    }
    Label5.SetCaption(FormatTrackTime(length));
}

} // namespace zelk
