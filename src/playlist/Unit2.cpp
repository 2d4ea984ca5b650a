/*
 * Builds the play-list window: its widgets, dialogs, popup menu, stored state and event handlers.
 * Each handler is a thin lambda that calls a method of the window, and the buttons share methods
 * with menu items. The visible rows live in ListView1, with ListBox1 as a hidden buffer for text
 * lines. Changes of the rows are passed on to the main window's State, which keeps the selection
 * and the count there in step.
 */
#include "playlist/Unit2.h"

#include "app/Globals.h"
#include "app/Unit1.h"
#include "core/StoredValues.h"
#include "toolkit/IniFile.h"

namespace zelk {

// Plor must already be set, since the body registers with it and reads its ini path. The widgets
// are made in the initialiser list and given their default looks in the body; then come the menu,
// the stored state and last the handlers.
TPlayList::TPlayList(Application& app)
    : TForm(app, "PlayList"), Image1(make<TImage>("Image1", this)),
      Image2(make<TImage>("Image2", this)), Image3(make<TImage>("Image3", this)),
      Image5(make<TImage>("Image5", this)),
      RzShapeButton1(make<TPictureButton>("RzShapeButton1", this)),
      BExit(make<TPictureButton>("BExit", this)), ListView1(make<TListView>("ListView1", this)),
      Add_Button(make<TPictureButton>("Add_Button", this)),
      Rem_Button(make<TPictureButton>("Rem_Button", this)),
      RzBmpButton3(make<TPictureButton>("RzBmpButton3", this)),
      Image6(make<TImage>("Image6", this)), Image7(make<TImage>("Image7", this)),
      NumTrack(make<TLabel>("NumTrack", this)), SearchEdit(make<TEdit>("SearchEdit", this)),
      ListBox1(make<TListBox>("ListBox1", this)), Open(make<TOpenDialog>("Open", app)),
      Save(make<TSaveDialog>("Save", app)), Open2(make<TOpenDialog>("Open2", app)),
      FolderFileAdd(make<TSelectFolderDialog>("FolderFileAdd", app)),
      PopupMenu1(make<TPopupMenu>("PopupMenu1")) {
    // The other windows reach this one through the main window, made before it.
    Plor->SetTrackListWindow(*this);
    // The default place and size; stored values read further down may move the window.
    SetBounds(200, 190, 290, 222);
    SetColor(RGB(96, 83, 76));
    SetFrameless(true);
    // Frameless: the title only names the window to the desktop (window lists, switchers).
    SetCaption("Список");
    SetPopupMenu(&PopupMenu1);

    // Decoration: title strip, frame around the list, bottom bar.
    Image1.SetBounds(0, 0, 290, 18);
    Image1.SetPicture("PlayList/Image1");
    Image2.SetBounds(0, 18, 290, 179);
    Image2.SetPicture("PlayList/Image2");
    // The three strips fill the window's height: 18 + 179 + 25 = 222.
    Image3.SetBounds(0, 197, 290, 25);
    Image3.SetPicture("PlayList/Image3");
    // The part of the title that starts a window move. It spans x 16 to 265, so the exit button at
    // 270 lies outside it.
    Image5.SetBounds(16, 0, 249, 18);
    Image5.SetPicture("PlayList/Image5");
    RzShapeButton1.SetBounds(212, 3, 12, 12);
    RzShapeButton1.SetPicture("PlayList/RzShapeButton1");
    RzShapeButton1.SetCursor(TCursor::HandPoint);
    RzShapeButton1.SetHint("Прикрепить список к плееру");
    BExit.SetBounds(270, 4, 11, 10);
    BExit.SetPicture("PlayList/BExit");
    BExit.SetHint("Закрыть список");
    // Leaves 6 on either side (6 + 278 = 284 of 290) and ends at 196, just above the bottom bar at
    // 197.
    ListView1.SetBounds(6, 23, 278, 173);
    ListView1.SetColor(RGB(242, 242, 245));
    ListView1.ColumnCaption = "Имя трека";
    ListView1.ShowColumnHeaders = false;
    // As wide as the list itself while it is empty; adding or loading rows later refits the column
    // with -1.
    ListView1.SetColumnWidth(278);
    ListView1.SetPopupMenu(&PopupMenu1);
    Add_Button.SetBounds(6, 198, 41, 19);
    Add_Button.SetPicture("PlayList/Add_Button");
    Add_Button.SetHint("Добавить трек(и)");
    Add_Button.SetShowHint(true);
    Rem_Button.SetBounds(51, 198, 42, 19);
    Rem_Button.SetPicture("PlayList/Rem_Button");
    Rem_Button.SetHint("Удалить трек");
    Rem_Button.SetShowHint(true);
    RzBmpButton3.SetBounds(97, 198, 35, 19);
    RzBmpButton3.SetPicture("PlayList/RzBmpButton3");
    Image6.SetBounds(148, 199, 58, 17);
    Image6.SetPicture("PlayList/Image6");
    Image7.SetBounds(212, 198, 64, 20);
    Image7.SetPicture("PlayList/Image7");
    // Lies inside Image6, which spans x 148 to 206 and y 199 to 216, and is transparent so that
    // the picture shows behind the number.
    NumTrack.SetBounds(152, 202, 50, 13);
    // Stands in until FormShow puts the real counter here.
    NumTrack.SetCaption("N");
    NumTrack.SetTransparent(true);
    NumTrack.SetFontColor(clWhite);
    // Sits within Image7 with a margin of 2 on the left, right, top and bottom.
    SearchEdit.SetBounds(214, 200, 60, 16);
    SearchEdit.SetFlat(true);
    SearchEdit.SetTabStop(false);
    // Serves only as a buffer of lines between files and the list, so it is placed outside the
    // window as well as hidden.
    ListBox1.SetBounds(-200, -200, 100, 100);
    ListBox1.SetVisible(false);

    const std::vector<platform::FileFilter> listFilter{{"Zelk music Play list", "*.ZelkList"},
                                                       {"Текстовый документ", "*.txt"}};
    // The cast gives both entries one pointer type, which the braced list needs. Opening and
    // saving thus share filters and default extension.
    for (TOpenDialog* d : {&Open, static_cast<TOpenDialog*>(&Save)}) {
        d->Filter = listFilter;
        d->FilterIndex = 1;
        d->DefaultExt = "ZelkList";
    }
    // A name that does not exist is taken, and reading it reports the error.
    Open.FileMustExist = false;
    Open2.Filter = {{"All (*.mp3;*.wav;*.wave;*.wma)", "*.mp3;*.wav;*.wave;*.wma"},
                    {"Mp3 Audio MPEG1 Layer-3 (mp3)", "*.mp3"},
                    {"Windows Wave PCM Audio (wav)", "*.wave;*.wav"},
                    {"Windows Media Audio (wma)", "*.wma"}};
    Open2.FilterIndex = 1;
    // Several files can be picked at once; C2Click takes them from Open2.Files.
    Open2.MultiSelect = true;

    // Must come before the stored state is read: the setter for the CC3 image goes through the CC3
    // pointer, which is set in buildMenu.
    buildMenu();

    // Stored state.
    {
        TIniFile ini(App().Files(), Plor->Paths.ini);
        // Read after the defaults above, which would otherwise overwrite what was restored.
        storedValues().read(ini, core::PlayListReadKeys());
    }

    // Handlers are attached only now, so setting up and restoring the window does not run them.
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnHide = [this] { FormHide(); };
    OnClose = [this](TCloseAction& a) { FormClose(a); };
    BExit.OnClick = [this] { BExitClick(); };
    RzShapeButton1.OnClick = [this] { RzShapeButton1Click(); };
    Image5.OnMouseDown = [this](TMouseButton b, TShiftState, int, int) { Image5MouseDown(b); };
    ListView1.OnClick = [this] { ListView1Click(); };
    // The list is the player's rows: the main window's state follows them.
    ListView1.OnRowsChange = [this] {
        // Sends index and count together; the index is -1 when no row is selected.
        if (Plor) Plor->State.SetRows(ListView1.ItemIndex(), ListView1.Items.Count());
    };
    ListView1.OnDblClick = [this] { ListView1DblClick(); };
    ListView1.OnMouseDown = [this](TMouseButton b, TShiftState, int x, int y) {
        ListView1MouseDown(b, x, y);
    };
    // The key goes on by reference, because ListView1KeyDown swallows Left and Right by setting it
    // to 0.
    ListView1.OnKeyDown = [this](int& key, TShiftState) { ListView1KeyDown(key); };
    ListView1.OnKeyUp = [this](int& key, TShiftState) { ListView1KeyUp(key); };
    // Every drop is accepted; what it does is the exchange of two items.
    ListView1.OnDragOver = [](int, int, bool& accept) { accept = true; };
    // The drop point is not needed: the method takes the source from DragItemIndex and the target
    // from the list.
    ListView1.OnDragDrop = [this](int, int) { ListView1DragDrop(); };
    ListView1.OnDropFiles = [this](const std::vector<std::string>& p) { ListView1DropFiles(p); };
    Add_Button.OnClick = [this] { C2Click(); };
    Rem_Button.OnClick = [this] { C4Click(); };
    SearchEdit.OnKeyUp = [this](int& key, TShiftState) { SearchEditKeyUp(key); };
}

TPlayList::~TPlayList() = default;

// Fills the popup menu and keeps a pointer to each item, which relies on items staying at their
// address while more are added. The last argument of Add names the parent, so N1 and C6 must be
// added before the items under them.
void TPlayList::buildMenu() {
    auto& m = PopupMenu1;
    C1 = &m.Add("C1", "Воспроизвести", 7);
    N3 = &m.Add("N3", "-");
    N1 = &m.Add("N1", "Добавить", 2);
    C2 = &m.Add("C2", "Добавить трек(и)", 2, N1);
    N2 = &m.Add("N2", "Добавить папку", 3, N1);
    C3 = &m.Add("C3", "Копировать трек", 4);
    C4 = &m.Add("C4", "Удалить из списка", 6);
    C5 = &m.Add("C5", "Очстить список", 10);
    N4 = &m.Add("N4", "-");
    C6 = &m.Add("C6", "Список", 43);
    CC1 = &m.Add("CC1", "Открыть список", 0, C6);
    CC2 = &m.Add("CC2", "Сохранить список", 1, C6);
    // The image is spelled out as -1 here only so that the parent can follow it.
    N5 = &m.Add("N5", "-", -1, C6);
    // Image 44 is a starting value; the stored state can replace it through SetImageIndex.
    CC3 = &m.Add("CC3", "Повторять список", 44, C6);
    N6 = &m.Add("N6", "-");
    C7 = &m.Add("C7", "Свойства", 15);
    C8 = &m.Add("C8", "Настройки", 20);
    C9 = &m.Add("C9", "О програме", 16);
    N7 = &m.Add("N7", "-");
    C10 = &m.Add("C10", "Закрыть список", 14);
    C10->SetDefault(true);

    // The separators and the two submenu heads, N1 and C6, get no handler.
    C1->OnClick = [this] { C1Click(); };
    C2->OnClick = [this] { C2Click(); };
    N2->OnClick = [this] { N2Click(); };
    C3->OnClick = [this] { C3Click(); };
    C4->OnClick = [this] { C4Click(); };
    C5->OnClick = [this] { C5Click(); };
    CC1->OnClick = [this] { CC1Click(); };
    CC2->OnClick = [this] { CC2Click(); };
    C8->OnClick = [this] { C8Click(); };
    C10->OnClick = [this] { C10Click(); };
    C7->OnClick = [this] { C7Click(); };
    C9->OnClick = [this] { C9Click(); };
    CC3->OnClick = [this] { CC3Click(); };
}

} // namespace zelk
