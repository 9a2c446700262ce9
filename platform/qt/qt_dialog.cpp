#include "platform/qt/qt_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/message_box.h"
#include "platform/dialog/controls.h"
#include "platform/qt/qt_text.h"
#include "platform/window/icon.h"
#include "platform/window/message_queue.h"

namespace {

QRect RectOf(const RECT& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// A button's text as it shows: "&&" is one '&', a single '&' marks the mnemonic and shows nothing.
QString WithoutMnemonicMarks(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// Where a button's style lays its label out: a push button's face inside the frame and the default
// button's mark, a radio button's or check box's beside the indicator.
QRect ContentsOf(const QAbstractButton& button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(&button);
    const auto* push = qobject_cast<const QPushButton*>(&button);
    if (push && push->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return button.style()->subElementRect(contents, &option, &button);
}

// The width a button has for its text.
int TextRoomOf(const QAbstractButton& button, QStyle::SubElement contents) {
    return ContentsOf(button, contents).width();
}

// A group box's room for its title: its width less the title's indent on both sides.
int TitleRoomOf(const QGroupBox& group) {
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = group.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &group);
    return group.width() - 2 * title.left();
}

int MnemonicTextWidth(const QWidget& control, const QString& text) {
    return control.fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// A text wider than the button is cut in its middle, so that both ends (of an address: where it
// is and which page) still show; the whole text is the button's tooltip, and a mnemonic of the
// text still works.
void ShowButtonText(QPushButton& button, const QString& text) {
    const QString shown = WithoutMnemonicMarks(text);
    const int room = TextRoomOf(button, QStyle::SE_PushButtonContents);
    if (button.fontMetrics().horizontalAdvance(shown) <= room) {
        button.setText(text);
        button.setToolTip(QString());
        return;
    }
    QString elided = button.fontMetrics().elidedText(shown, Qt::ElideMiddle, room);
    button.setText(elided.replace(u'&', QStringLiteral("&&")));
    button.setShortcut(QKeySequence::mnemonic(text));
    button.setToolTip(shown);
}

// A push button's face in a colour: the colour fills the face, inside a thin frame of the button's
// text colour, which keeps a colour near the button's own grey seen.
QPixmap SwatchFor(const QPushButton& button, const QColor& color) {
    static constexpr int kInset = 3;
    const QRect face = ContentsOf(button, QStyle::SE_PushButtonContents)
                           .adjusted(kInset, kInset, -kInset, -kInset);
    QPixmap swatch(face.size().expandedTo(QSize(1, 1)));
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.setPen(button.palette().color(QPalette::ButtonText));
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return swatch;
}

// The up-down control: two arrow buttons, one above the other, inside a thin margin where a frame
// shows the focus (the arrows themselves never take it). Each step goes to the core as the arrow
// key it stands for.
class UpDownWidget : public QWidget {
public:
    UpDownWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kFocusMargin, kFocusMargin, kFocusMargin, kFocusMargin);
        layout->setSpacing(0);
        for (const bool up : {true, false}) {
            auto* arrow = new QToolButton(this);
            arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            arrow->setAutoRepeat(true);
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            QObject::connect(arrow, &QToolButton::clicked, this, [this, up] { Step(up); });
            layout->addWidget(arrow);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            Step(event->key() == Qt::Key_Up);
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    static constexpr int kFocusMargin = 1;
    void Step(bool up) { PostMessage(hwnd_, WM_KEYDOWN, up ? VK_UP : VK_DOWN, 1); }
    HWND hwnd_;
};

class QtControl : public NativeControl {
public:
    // checkChanged runs after every change of a radio button's check.
    QtControl(const NativeControlParams& params, QWidget* parent,
              std::function<void()> checkChanged);

    void SetText(const char* text) override;
    void SetChecked(bool checked) override;
    void SetIcon(HICON icon) override;
    void SetFaceColor(std::optional<COLORREF> color) override;
    void InsertTab(int index, const char* text) override;
    void SelectTab(int index) override;
    void SetVisible(bool visible) override { widget_->setVisible(visible); }
    void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }

    // Whether the control's text shows whole in its box with the dialog's font (a push button cuts
    // a text that does not fit, so its text always fits).
    bool TextFits() const;
    // Shows the text again, as the font now measures it.
    void RefitText() { SetText(text_.c_str()); }

    bool StartsGroup() const { return (style_ & WS_GROUP) != 0; }
    bool IsCheckedRadio() const { return radio_ && radio_->isChecked(); }
    bool HasTemplateTabStop() const { return (style_ & WS_TABSTOP) != 0; }
    // A radio button that the tab key enters its group on, or one that it passes by.
    void SetRadioTabStop(bool tabStop);

private:
    DWORD style_;
    std::string text_;
    HICON icon_ = nullptr;
    std::optional<COLORREF> faceColor_;
    std::function<void()> checkChanged_;
    QWidget* widget_ = nullptr;  // owned by the dialog widget
    QPushButton* button_ = nullptr;
    QRadioButton* radio_ = nullptr;
    QCheckBox* check_ = nullptr;
    QGroupBox* group_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QLabel* label_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    bool iconButton_ = false;
};

QtControl::QtControl(const NativeControlParams& params, QWidget* parent,
                     std::function<void()> checkChanged)
    : style_(params.style), checkChanged_(std::move(checkChanged)) {
    const std::string kind = params.className;
    const HWND hwnd = params.hwnd;
    bool underneath = false;  // frames lie beneath the controls they frame
    if (kind == WC_BUTTON && (style_ & BS_TYPEMASK) == BS_GROUPBOX) {
        widget_ = group_ = new QGroupBox(parent);
        underneath = true;
    } else if (kind == WC_BUTTON && (style_ & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        widget_ = radio_ = new QRadioButton(parent);
        // The core keeps each group's one checked button.
        radio_->setAutoExclusive(false);
        QObject::connect(radio_, &QRadioButton::clicked, radio_,
                         [hwnd] { PostMessage(hwnd, BM_CLICK, 0, 0); });
    } else if (kind == WC_BUTTON && (style_ & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        // The core turns the check over and shows it back.
        widget_ = check_ = new QCheckBox(parent);
        QObject::connect(check_, &QCheckBox::clicked, check_,
                         [hwnd] { PostMessage(hwnd, BM_CLICK, 0, 0); });
    } else if (kind == WC_BUTTON) {
        widget_ = button_ = new QPushButton(parent);
        button_->setAutoDefault(true);
        button_->setDefault((style_ & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        iconButton_ = (style_ & BS_ICON) != 0;
        QObject::connect(button_, &QPushButton::clicked, button_,
                         [hwnd] { PostMessage(hwnd, BM_CLICK, 0, 0); });
    } else if (kind == WC_EDIT) {
        // Every edit of our dialogs is filled by the program only, never typed into.
        widget_ = edit_ = new QLineEdit(parent);
        edit_->setReadOnly(true);
        edit_->setFrame((style_ & WS_BORDER) != 0);
    } else if (kind == WC_STATIC && (style_ & SS_TYPEMASK) == SS_BLACKFRAME) {
        widget_ = new QWidget(parent);
        widget_->setAutoFillBackground(true);
        QPalette palette = widget_->palette();
        palette.setColor(QPalette::Window, Qt::black);
        widget_->setPalette(palette);
        underneath = true;
    } else if (kind == WC_STATIC) {
        widget_ = label_ = new QLabel(parent);
        label_->setTextFormat(Qt::PlainText);
        label_->setAlignment(Qt::AlignTop |
                             ((style_ & SS_TYPEMASK) == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft));
    } else if (kind == UPDOWN_CLASS) {
        widget_ = new UpDownWidget(hwnd, parent);
    } else if (kind == WC_TABCONTROL) {
        widget_ = tabs_ = new QTabWidget(parent);
        tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
        underneath = true;
        // The core selects the tab the user chose (and tells the dialog), then shows it back.
        QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_,
                         [hwnd](int index) { PostMessage(hwnd, TCM_SETCURFOCUS, index, 0); });
        // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs from anywhere in the dialog. X11 hands
        // the shortcut map Ctrl+Shift+Tab, not the Backtab that key events carry: both are bound.
        for (const bool forward : {true, false}) {
            auto* step = new QShortcut(parent);
            if (forward) {
                step->setKey(QKeySequence(Qt::CTRL | Qt::Key_Tab));
            } else {
                step->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
            }
            QObject::connect(step, &QShortcut::activated, tabs_, [this, forward] {
                if (tabs_->count() > 1) {
                    const int next = (tabs_->currentIndex() + (forward ? 1 : tabs_->count() - 1)) %
                                     tabs_->count();
                    tabs_->setCurrentIndex(next);
                }
            });
        }
    } else {
        widget_ = new QWidget(parent);
    }
    widget_->setGeometry(RectOf(params.rect));
    // Named by id, so that a control can be found (tests, accessibility tools).
    widget_->setObjectName(QStringLiteral("control%1").arg(params.id));
    if (label_ || group_ || underneath) {
        widget_->setFocusPolicy(Qt::NoFocus);
    } else {
        widget_->setFocusPolicy((style_ & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    }
    widget_->setEnabled(!(style_ & WS_DISABLED));
    if (underneath)
        widget_->lower();
    SetText(params.text);
}

void QtControl::SetText(const char* text) {
    text_ = text ? text : "";
    const QString value = QString::fromUtf8(text_.c_str());
    if (button_ && iconButton_)  // the icon shows instead of the text; its mnemonic still works
        button_->setShortcut(QKeySequence::mnemonic(value));
    else if (button_)
        ShowButtonText(*button_, value);
    else if (radio_)
        radio_->setText(value);
    else if (check_)
        check_->setText(value);
    else if (group_)
        group_->setTitle(value);
    else if (edit_)
        edit_->setText(value);
    else if (label_ && label_->pixmap().isNull())
        label_->setText(value);
}

bool QtControl::TextFits() const {
    if (radio_)
        return MnemonicTextWidth(*radio_, radio_->text()) <=
               TextRoomOf(*radio_, QStyle::SE_RadioButtonContents);
    if (check_)
        return MnemonicTextWidth(*check_, check_->text()) <=
               TextRoomOf(*check_, QStyle::SE_CheckBoxContents);
    if (group_)
        return MnemonicTextWidth(*group_, group_->title()) <= TitleRoomOf(*group_);
    if (label_)
        return label_->fontMetrics().horizontalAdvance(label_->text()) <=
               label_->contentsRect().width();
    return true;
}

void QtControl::SetChecked(bool checked) {
    if (check_) {
        const QSignalBlocker quiet(check_);
        check_->setChecked(checked);
    }
    if (radio_) {
        {
            const QSignalBlocker quiet(radio_);
            radio_->setChecked(checked);
        }
        checkChanged_();
    }
}

void QtControl::SetRadioTabStop(bool tabStop) {
    if (radio_)
        radio_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void QtControl::SetFaceColor(std::optional<COLORREF> color) {
    faceColor_ = color;
    SetIcon(icon_);
}

void QtControl::SetIcon(HICON icon) {
    icon_ = icon;
    if (button_ && faceColor_) {
        const QPixmap swatch = SwatchFor(*button_, QtColorFrom(*faceColor_));
        button_->setIcon(QIcon(swatch));
        button_->setIconSize(swatch.size());
        return;
    }
    const QIcon picture = QtIconOf(icon);
    const QSize size = picture.availableSizes().value(0, QSize(16, 16));
    if (button_) {
        button_->setIcon(picture);
        button_->setIconSize(size);
    } else if (label_) {
        label_->setText(QString());
        label_->setPixmap(picture.pixmap(size));
    }
}

void QtControl::InsertTab(int index, const char* text) {
    if (tabs_) {
        const QSignalBlocker quiet(tabs_);
        tabs_->insertTab(index, new QWidget, QString::fromUtf8(text ? text : ""));
    }
}

void QtControl::SelectTab(int index) {
    if (tabs_) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(index);
    }
}

// The dialog window. Escape and the close box are the core's to decide: they become messages and
// the dialog is destroyed by the core, not by Qt.
class DialogWidget : public QDialog {
public:
    explicit DialogWidget(HWND hwnd)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
          hwnd_(hwnd) {}

    void reject() override { PostMessage(hwnd_, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

private:
    HWND hwnd_;
};

class QtDialog : public NativeDialog {
public:
    explicit QtDialog(const NativeDialogParams& params) : widget_(new DialogWidget(params.hwnd)) {
        widget_->setWindowTitle(QString::fromUtf8(params.caption));
        if (params.font)
            widget_->setFont(QtFontFrom(*params.font));
        widget_->setFixedSize(params.clientWidth, params.clientHeight);
    }
    ~QtDialog() override {
        controls_.clear();
        delete widget_;
    }

    NativeControl* AddControl(const NativeControlParams& params) override {
        controls_.push_back(
            std::make_unique<QtControl>(params, widget_, [this] { KeepRadioTabStops(); }));
        return controls_.back().get();
    }
    void SetIcon(HICON icon) override { widget_->setWindowIcon(QtIconOf(icon)); }
    void Show() override {
        FitFont();
        widget_->show();
        widget_->raise();
        widget_->activateWindow();
    }

private:
    // The controls' boxes are the template's (in dialog units, from the font's measures); should a
    // text of the user's language not fit its box with the template's font, the dialog's font is
    // made smaller, a pixel at a time, until every text fits whole.
    void FitFont() {
        static constexpr int kSmallestPixels = 8;
        QFont font = widget_->font();
        const auto allFit = [this] {
            return std::all_of(controls_.begin(), controls_.end(),
                               [](const auto& control) { return control->TextFits(); });
        };
        if (font.pixelSize() <= 0 || allFit())
            return;
        while (font.pixelSize() > kSmallestPixels && !allFit()) {
            font.setPixelSize(font.pixelSize() - 1);
            widget_->setFont(font);
        }
        for (const auto& control : controls_)
            control->RefitText();
    }

    // The tab key enters a group of radio buttons (from a WS_GROUP control to the next one) on its
    // checked button, and on the buttons that the template marks as tab stops only while none is
    // checked.
    void KeepRadioTabStops() {
        for (auto start = controls_.begin(); start != controls_.end();) {
            const auto end = std::find_if(start + 1, controls_.end(), [](const auto& control) {
                return control->StartsGroup();
            });
            const bool anyChecked = std::any_of(
                start, end, [](const auto& control) { return control->IsCheckedRadio(); });
            for (auto control = start; control != end; ++control) {
                (*control)->SetRadioTabStop(anyChecked ? (*control)->IsCheckedRadio()
                                                       : (*control)->HasTemplateTabStop());
            }
            start = end;
        }
    }

    DialogWidget* widget_;
    std::vector<std::unique_ptr<QtControl>> controls_;
};

}  // namespace

std::unique_ptr<NativeDialog> CreateQtDialog(const NativeDialogParams& params) {
    return std::make_unique<QtDialog>(params);
}

bool QtMeasureDialogFont(const LOGFONT& font, int* averageWidth, int* height) {
    const QFontMetrics metrics(QtFontFrom(font));
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    *averageWidth = (letters / 26 + 1) / 2;
    *height = metrics.height();
    return *averageWidth > 0 && *height > 0;
}

// Decoded on every use: a dialog shows three small icons, and no picture outlives the display.
QIcon QtIconOf(HICON icon) {
    if (!icon || !icon->png)
        return QIcon();
    QPixmap picture;
    picture.loadFromData(icon->png, static_cast<uint>(icon->size), "PNG");
    return picture.isNull() ? QIcon() : QIcon(picture);
}
