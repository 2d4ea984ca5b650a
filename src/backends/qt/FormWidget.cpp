#include "backends/qt/FormWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "backends/qt/DroppedFiles.h"
#include "backends/qt/FormContext.h"
#include "backends/qt/Input.h"
#include "backends/qt/QtColors.h"
#include "backends/qt/QtRenderer.h"
#include "backends/qt/RoundedRegion.h"
#include "backends/qt/ScreenFit.h"
#include "backends/qt/Style.h"
#include "backends/qt/WindowPlaces.h"
#include "backends/qt/X11Iconify.h"
#include "backends/qt/X11MapPlace.h"
#include "backends/qt/X11Pointer.h"
#include "backends/qt/X11WindowState.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace zelk::qt {
namespace {

// One wheel notch.
constexpr int kWheelStep = 120;
// How far the pointer goes with the button down before a press on a strip is a drag.
constexpr int kDragDistance = 4;

} // namespace

// Waits, while the left button is down, for the pointer to go kDragDistance
// from where it was pressed: a press let go before that is a click.
class DragStart : public QObject {
public:
    explicit DragStart(QPoint origin) : origin_(origin), at_(origin) {}

    // Whether the pointer went far enough (and perhaps was let go at once).
    bool wait() {
        // Already up: the press is over.
        if (auto down = x11LeftButtonDown(); down && !*down) return false;
        QCoreApplication::instance()->installEventFilter(this);
        // The X server's word, should a release go elsewhere.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop_, [this] {
            if (auto down = x11LeftButtonDown(); down && !*down) {
                released_ = true;
                loop_.quit();
            }
        });
        poll.start(50);
        loop_.exec();
        QCoreApplication::instance()->removeEventFilter(this);
        return dragged_;
    }
    // Where the pointer is; whether the button went up too.
    QPoint at() const { return at_; }
    bool released() const { return released_; }
    void cancel() { loop_.quit(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
        const auto* e = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonRelease && e->button() != Qt::LeftButton) return false;
        at_ = e->globalPosition().toPoint();
        if (type == QEvent::MouseButtonRelease) {
            released_ = true;
            loop_.quit();
            // The press that began the move forgets its button, as after a move.
            return true;
        }
        if ((at_ - origin_).manhattanLength() >= kDragDistance) {
            dragged_ = true;
            loop_.quit();
        }
        return false;
    }

private:
    QPoint origin_, at_;
    bool dragged_ = false;
    bool released_ = false;
    QEventLoop loop_;
};

FormWidget::FormWidget(TForm& form, FormContext& ctx)
    : ControlWidget(form, ctx, nullptr), form_(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Files from a file manager, wherever they land on the window (a control
    // that takes drops itself, the play list's list, keeps its own).
    setAcceptDrops(true);
    applyFlags();
    // A screen gone (a monitor unplugged) may leave the window where no one sees it.
    watchScreens(*this, [this] {
        if (isVisible() && !moveLoop_) ctx_.dispatch([this] { fitToScreens(); });
    });
}

FormWidget::~FormWidget() {
    if (moveLoop_) moveLoop_->quit();
    if (dragStart_) dragStart_->cancel();
}

void FormWidget::controlChanged(Prop what) {
    switch (what) {
    case Prop::Bounds:
        applyBounds();
        break;
    case Prop::Visible:
        applyVisible();
        break;
    case Prop::Style:
        applyFlags();
        break;
    case Prop::Region:
        applyMask();
        break;
    case Prop::Text:
        setWindowTitle(form_.Caption().empty() ? q(form_.App().Title) : q(form_.Caption()));
        break;
    case Prop::Color:
        // The only thing the window itself paints.
        update();
        break;
    default:
        break;
    }
}

void FormWidget::applyBounds() {
    applying_ = true;
    move(form_.Left(), form_.Top());
    if (form_.Width() > 0 && form_.Height() > 0) setFixedSize(form_.Width(), form_.Height());
    applying_ = false;
    applyMask();
}

void FormWidget::applyVisible() {
    // A minimized program keeps its windows withdrawn, off the taskbar and
    // the pager, until it is restored.
    if (!form_.Showing()) {
        // Minimized to the taskbar (no tray to bring it back): there, iconic.
        // Where nothing minimizes windows the program stays as it is, shown.
        if (form_.Iconified()) {
            if (!windowsCanBeMinimized()) {
                QTimer::singleShot(0, this,
                                   [this] { ctx_.dispatch([this] { form_.UserRestored(); }); });
                return;
            }
            setWindowState(windowState() | Qt::WindowMinimized);
            if (!isVisible()) showWindow();
            return;
        }
        hide();
        return;
    }
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    if (form_.CenterOnShow) {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s) {
            const QRect area = s->geometry();
            const QPoint at(area.x() + (area.width() - form_.Width()) / 2,
                            area.y() + (area.height() - form_.Height()) / 2);
            // Already inside a toolkit call: tell the form directly.
            form_.UserMoved(at.x(), at.y());
            applyBounds();
        }
    }
    fitToScreens();
    showWindow();
}

void FormWidget::fitToScreens() {
    // Where the window system keeps places to itself there is nothing to fit.
    if (!windowPlacesKnown() || form_.Width() <= 0 || form_.Height() <= 0) return;
    const QRect at(form_.Left(), form_.Top(), form_.Width(), form_.Height());
    const QPoint to = fitOnScreens(at, currentScreens());
    // Inside a toolkit call: the form is told directly and moves the window.
    if (to != at.topLeft()) form_.UserMoved(to.x(), to.y());
}

void FormWidget::showWindow() {
    // Where the window system put the withdrawn window (a frame's corner, the
    // origin) is not the form's place: it goes back where the form says.
    if (windowPlacesKnown() && pos() != QPoint(form_.Left(), form_.Top())) applyBounds();
    settling_ = true;
    winId();
    if (QWindow* w = windowHandle()) {
        w->installEventFilter(this);
        if (windowPlacesKnown()) tellWestonPlaceBeforeMap(*w);
    }
    if (secondary()) markSecondary();
    show();
}

bool FormWidget::secondary() const {
    const TForm* main = form_.App().MainForm();
    return main && main != &form_ && !form_.StandsInForMain;
}

void FormWidget::markSecondary() {
    // The owner is the main window, or while that is hidden the one standing in for it.
    QWidget* owner = nullptr;
    for (const auto& f : form_.App().Forms()) {
        const bool main = f.get() == form_.App().MainForm();
        if (!main && !(f->StandsInForMain && f->Visible())) continue;
        owner = QtRenderer::windowOf(*f);
        if (main && f->Visible()) break;
    }
    winId(); // the native window, before it is mapped
    QWindow* self = windowHandle();
    if (!self) return;
    if (owner && owner != this) {
        owner->winId();
        self->setTransientParent(owner->windowHandle());
    }
    setX11InitialSkipTaskbar(*self);
}

void FormWidget::applyFlags() {
    Qt::WindowFlags flags = secondary() ? Qt::Dialog : Qt::Window;
    if (form_.Frameless())
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    if (form_.FormStyle() == TFormStyle::StayOnTop) flags |= Qt::WindowStaysOnTopHint;
    if (flags == windowFlags()) return;
    const bool shown = isVisible();
    applying_ = true;
    setWindowFlags(flags); // hides the window
    applying_ = false;
    applyBounds();
    if (shown) showWindow();
}

void FormWidget::applyMask() {
    const bool round =
        form_.Frameless() && form_.RegionCorner() > 1 && form_.Width() > 0 && form_.Height() > 0;
    const QRegion shape =
        round ? roundedRegion(form_.Width(), form_.Height(), form_.RegionCorner()) : QRegion();
    // The shape goes to the window system once, not again at every move.
    if (shape == mask()) return;
    if (round)
        setMask(shape);
    else
        clearMask();
    update();
}

void FormWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), isStyleColor(form_.Color()) ? style::kWindow : toQColor(form_.Color()));
}

bool FormWidget::eventFilter(QObject* watched, QEvent* e) {
    // On the screen (not only a window's paint, which opaque controls may cover whole).
    if (e->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        settling_ = false;
    return ControlWidget::eventFilter(watched, e);
}

void FormWidget::reportPosition() {
    // Where the window system keeps places to itself, the form's place stays
    // the one asked for (and stored), never a made-up 0,0.
    if (!windowPlacesKnown()) return;
    const QPoint at = pos();
    if (at.x() != form_.Left() || at.y() != form_.Top())
        ctx_.dispatch([&] { form_.UserMoved(at.x(), at.y()); });
}

void FormWidget::moveEvent(QMoveEvent*) {
    // Our own moves are the form's already; only the window system's go back,
    // and only those of a shown window once it is on the screen: a window
    // manager reparenting a window it maps or lets go reports a frame's
    // corner or the origin for a moment.
    if (applying_ || moveLoop_ || settling_ || !isVisible()) return;
    reportPosition();
}

void FormWidget::closeEvent(QCloseEvent* e) {
    // The toolkit decides: close query, close handler, hide or end.
    e->ignore();
    ctx_.dispatch([&] { form_.UserClose(); });
}

void FormWidget::wheelEvent(QWheelEvent* e) {
    e->accept();
    wheelRest_ += e->angleDelta().y();
    const TShiftState shift = shiftState(e->modifiers());
    while (wheelRest_ >= kWheelStep) {
        wheelRest_ -= kWheelStep;
        ctx_.dispatch([&] { form_.UserWheel(false, shift); });
    }
    while (wheelRest_ <= -kWheelStep) {
        wheelRest_ += kWheelStep;
        ctx_.dispatch([&] { form_.UserWheel(true, shift); });
    }
}

bool FormWidget::takesDrop(const QDropEvent& e) const {
    return form_.OnDropFiles && !droppedFiles(e.mimeData()).empty();
}

void FormWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (takesDrop(*e))
        e->acceptProposedAction();
    else
        e->ignore();
}

void FormWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (takesDrop(*e))
        e->acceptProposedAction();
    else
        e->ignore();
}

void FormWidget::dropEvent(QDropEvent* e) {
    if (!takesDrop(*e)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    const auto paths = droppedFiles(e->mimeData());
    ctx_.dispatch([&] { form_.UserDropFiles(paths); });
}

void FormWidget::startMove() {
    ++ctx_.moveLoops;
    if (!isVisible() || moveLoop_ || dragStart_) return;
    // A window manager's move begun on a click would start after the release,
    // which it never sees, and keep the pointer and the keys until the next
    // click: the move begins only once the pointer goes with the button down.
    const QPoint origin = ctx_.hasLastPress ? ctx_.lastPressGlobal : QCursor::pos();
    DragStart drag(origin);
    dragStart_ = &drag;
    const bool dragged = drag.wait();
    dragStart_ = nullptr;
    if (!dragged || !isVisible()) return;
    if (drag.released()) {
        // Moved and let go before the move could begin: the whole way at once.
        form_.UserMoved(form_.Left() + drag.at().x() - origin.x(),
                        form_.Top() + drag.at().y() - origin.y());
        return;
    }
    QWindow* window = windowHandle();
    if (window && window->startSystemMove()) {
        waitForSystemMove();
        // The manager moved the window from where the pointer stood when the
        // move began: the way it went before that is added now.
        if (windowPlacesKnown()) {
            applying_ = true;
            move(pos() + drag.at() - origin);
            applying_ = false;
        }
        reportPosition();
        return;
    }
    // No window manager to ask (plain X server, offscreen): follow the mouse ourselves.
    manualMove();
}

void FormWidget::waitForSystemMove() {
    // The window manager moves the window with the pointer grabbed; the move
    // is over once the button is up. Callers rely on it being over on return.
    auto held = [] {
        auto down = x11LeftButtonDown();
        return down && *down;
    };
    if (!x11LeftButtonDown()) return;
    QEventLoop loop;
    QTimer poll;
    const QDeadlineTimer limit(std::chrono::minutes(5));
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!held() || limit.hasExpired()) loop.quit();
    });
    poll.start(10);
    loop.exec();
    // The manager's last configure arrives just after the release.
    QEventLoop settle;
    QTimer::singleShot(40, &settle, &QEventLoop::quit);
    settle.exec();
}

void FormWidget::manualMove() {
    moveOrigin_ = ctx_.hasLastPress ? ctx_.lastPressGlobal : QCursor::pos();
    moveStart_ = pos();
    QEventLoop loop;
    moveLoop_ = &loop;
    grabMouse();
    loop.exec();
    releaseMouse();
    moveLoop_ = nullptr;
    reportPosition();
}

void FormWidget::mousePressEvent(QMouseEvent* e) {
    if (!moveLoop_) {
        ControlWidget::mousePressEvent(e);
        return;
    }
    e->accept();
    moveLoop_->quit();
}

void FormWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!moveLoop_) {
        ControlWidget::mouseMoveEvent(e);
        return;
    }
    const QPoint to = moveStart_ + e->globalPosition().toPoint() - moveOrigin_;
    move(to);
    ctx_.dispatch([&] { form_.UserMoved(to.x(), to.y()); });
}

void FormWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (!moveLoop_) {
        ControlWidget::mouseReleaseEvent(e);
        return;
    }
    e->accept();
    moveLoop_->quit();
}

void FormWidget::changeEvent(QEvent* e) {
    ControlWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    // A minimize from the window manager or a taskbar hides the whole program;
    // later, outside the event that tells it. Only a shown window is restored
    // by the window manager: the state that a hidden one is told afterwards (its
    // iconic state dropped when the program hid it) must not bring it back.
    const bool minimized = isMinimized();
    QTimer::singleShot(0, this, [this, minimized] {
        Application& app = form_.App();
        if (minimized && isVisible() && !app.Minimized())
            ctx_.dispatch([this] { form_.UserMinimized(); });
        else if (!minimized && isVisible() && app.Minimized())
            ctx_.dispatch([this] { form_.UserRestored(); });
    });
}

void FormWidget::hideEvent(QHideEvent*) {
    if (moveLoop_) moveLoop_->quit();
    if (dragStart_) dragStart_->cancel();
}

} // namespace zelk::qt
