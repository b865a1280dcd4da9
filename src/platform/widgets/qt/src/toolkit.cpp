/*
 * Backs the widget toolkit with Qt: it becomes the process's instance, installs the key router,
 * makes forms, keeps the two standard image lists, and converts between twips and pixels from the
 * primary screen's logical DPI. Qt widgets made outside the toolkit can be registered as foreign
 * windows, and a watcher mirrors their resizes into the model. The free functions reach the
 * toolkit through g_instance, which is null before any toolkit is built and after its destruction.
 */
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include "internal.h"

namespace widgets::qt {

QObject* InstallKeyRouter();
std::shared_ptr<m::FormImpl> MakeQtForm(std::shared_ptr<m::HeadlessToolkit> tk, std::string name);

namespace {
// One Qt toolkit per process, as there is one QApplication: the key router it installs is an
// application-wide event filter, and windows made by Qt itself (foreign containers) reach the
// toolkit's handle map through this pointer. A second toolkit replaces it.
QtToolkit* g_instance = nullptr;

// Keeps the model's size of a registered foreign window in step with the widget.
class ForeignWatcher : public QObject {
public:
    ForeignWatcher(QObject* parent, w::WindowHandle h) : QObject(parent), handle_(h) {}
    // Returning false lets the widget handle its resize as usual.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize && g_instance) {
            auto* wdg = static_cast<QWidget*>(o);
            g_instance->ResizeForeignWindow(handle_, PixelsToTwips(wdg->width()), PixelsToTwips(wdg->height()));
        }
        return false;
    }

private:
    w::WindowHandle handle_;
};
}  // namespace

QtToolkit* Instance() { return g_instance; }

QtToolkit::QtToolkit() {
    g_instance = this;
    filter_ = InstallKeyRouter();
}

QtToolkit::~QtToolkit() {
    delete filter_.data();
    // The pointer is cleared only if no later toolkit has replaced this one.
    if (g_instance == this) g_instance = nullptr;
}

std::shared_ptr<m::FormImpl> QtToolkit::MakeForm(std::string name) {
    return MakeQtForm(shared_from_this(), std::move(name));
}

std::shared_ptr<const w::IImageList> QtToolkit::Images(w::ImageSize size) {
    // Each list is made on first request and reused afterwards.
    auto& slot = size == w::ImageSize::Small ? small_ : large_;
    if (!slot)
        slot = std::make_shared<QtImageList>(
            size, std::vector<std::string>(std::begin(w::kStandardImageKeys), std::end(w::kStandardImageKeys)));
    return slot;
}

void QtToolkit::DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// The second argument is ignored; fn runs on the event loop's next pass.
void QtToolkit::Post(std::function<void()> fn, int) { QTimer::singleShot(0, qApp, std::move(fn)); }

double QtToolkit::Width() const {
    QScreen* s = QGuiApplication::primaryScreen();
    // Returns 0 when Qt reports no screen.
    return s ? PixelsToTwips(s->geometry().width()) : 0;
}

double QtToolkit::Height() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().height()) : 0;
}

double QtToolkit::TwipsPerPixel() const { return qt::TwipsPerPixel(); }

void QtToolkit::SetMousePointer(w::MousePointer p) {
    // Setting the same pointer again does nothing. Qt stacks override cursors, so each hourglass
    // set is matched by exactly one restore.
    if (p == GetMousePointer()) return;
    HeadlessToolkit::SetMousePointer(p);
    if (p == w::MousePointer::Hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

QWidget* QtToolkit::WidgetFor(w::WindowHandle h) const {
    auto it = widgets_.find(h);
    return it == widgets_.end() ? nullptr : it->second.data();
}

std::shared_ptr<m::HeadlessToolkit> CreateQtToolkit() { return std::make_shared<QtToolkit>(); }

QWidget* WidgetForHandle(w::WindowHandle handle) { return g_instance ? g_instance->WidgetFor(handle) : nullptr; }

w::WindowHandle RegisterWindow(QWidget* widget) {
    // Returns 0 when no toolkit exists or the widget is null.
    if (!g_instance || !widget) return 0;
    w::WindowHandle h = g_instance->CreateForeignWindow(PixelsToTwips(widget->width()), PixelsToTwips(widget->height()));
    g_instance->MapHandle(h, widget);
    // The watcher is parented to the widget and is deleted with it.
    widget->installEventFilter(new ForeignWatcher(widget, h));
    return h;
}

double TwipsPerPixel() {
    QScreen* s = QGuiApplication::primaryScreen();
    double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    // At 96 dpi this is 15 twips per pixel, and at 144 it is 10; a DPI that is not positive falls
    // back to 96.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

// Rounds to the nearest pixel: 100 twips at 15 twips per pixel is 6.67, which gives 7.
int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel())); }
double PixelsToTwips(int pixels) { return pixels * TwipsPerPixel(); }

QIcon QtImageList::Icon(std::string_view key) const {
    if (!Has(key)) return {};
    auto it = drawn_.find(key);
    // Each key's picture is drawn once, on its first request.
    if (it == drawn_.end()) it = drawn_.emplace(std::string(key), StandardIcon(std::string(key), static_cast<int>(Size()))).first;
    return it->second;
}

QIcon IconFrom(const std::shared_ptr<const w::IImageList>& list, std::string_view key) {
    if (key.empty() || !list) return {};
    if (auto* q = dynamic_cast<const QtImageList*>(list.get())) return q->Icon(key);
    // Lists of other kinds get a freshly drawn standard icon on every call.
    return list->Has(key) ? StandardIcon(std::string(key), static_cast<int>(list->Size())) : QIcon();
}

}  // namespace widgets::qt
