/*
 * Edits one stored key in a window holding a caption, a description and 17 two-character byte
 * fields: cmd1, cmd2 and data0..data14. An activation that is not a modal box closing reads record
 * EditKeyIndex from the key file into KeyData and fills the fields. showdata then shows only as
 * many data fields as frame::dataCount gives for cmd1, and leaving cmd1 recounts them. Exit or the
 * user's close box refuses any incomplete byte field, then hides the window, copies the fields
 * into KeyData, writes the record back and calls the control window's setkey.
 */
#include "app/control/keydefine.h"

#include "app/Zr8a.h"
#include "app/control/Mcnctl.h"
#include "app/control/inputmask.h"
#include "app/control/maskedfield.h"
#include "app/control/placement.h"
#include "control/keyfile.h"
#include "link/frame.h"
#include "serial/FailureEdge.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
using placement::named;

// NN requires two letters or digits; the "00" start leaves every field complete until the user
// blanks one.
QLineEdit* byteEdit(QWidget* parent, const QString& name, int x, int y) {
    auto* edit = named(new QLineEdit(parent), name);
    edit->setGeometry(x, y, 26, 22);
    edit->setInputMask(QStringLiteral("NN;_"));  // two letters or digits required
    edit->setText(QStringLiteral("00"));
    return edit;
}

QLabel* caption(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = named(new QLabel(text, parent), QLatin1String(name));
    label->move(x, y);
    return label;
}

// Worked layout: data3 takes column 5 at x 158 on row y 74; data8 starts the second row at x 8, y
// 100; cmd1 and cmd2 hold columns 0 and 1.
constexpr int FirstRowData = 8;  // data0 .. data7 share the first row with cmd1 and cmd2
}  // namespace

Tdefinekey::Tdefinekey(Tzr8f& main, TControl& control, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), zr8f(main), control_(control) {
    setObjectName(QStringLiteral("definekey"));
    setAccessibleDescription(QStringLiteral("definekey"));
    setWindowTitle(QStringLiteral("Define Key"));
    setFixedSize(316, 162);

    caption(this, "Label1", QStringLiteral("Key Label"), 8, 8);
    Caption = named(new QLineEdit(this), QStringLiteral("Caption"));
    Caption->setGeometry(8, 26, 80, 22);
    caption(this, "Label2", QStringLiteral("Key Description"), 100, 8);
    description = named(new QLineEdit(this), QStringLiteral("description"));
    description->setGeometry(100, 26, 200, 22);

    caption(this, "Label3", QStringLiteral("Hexadecial Command without checksum"), 8, 56);
    cmd1 = byteEdit(this, QStringLiteral("cmd1"), 8, 74);
    cmd2 = byteEdit(this, QStringLiteral("cmd2"), 38, 74);
    for (int i = 0; i < static_cast<int>(data.size()); ++i) {
        const bool firstRow = i < FirstRowData;
        const int column = firstRow ? i + 2 : i - FirstRowData;
        QLineEdit* edit =
            byteEdit(this, QStringLiteral("data%1").arg(i), 8 + 30 * column, firstRow ? 74 : 100);
        // Hidden until showdata counts how many data bytes cmd1 calls for.
        edit->hide();
        data[static_cast<std::size_t>(i)] = edit;
    }
    cmd1->installEventFilter(this);
    // Guarded after cmd1's own filter, so that a refused leave does not count as leaving cmd1.
    for (int i = 0; i < keyrecord::ByteFieldCount; ++i) maskedfield::guard(*byteField(i));

    Exit = named(new QPushButton(QStringLiteral("Exit"), this), QStringLiteral("Exit"));
    Exit->setGeometry(248, 130, 60, 24);
    edge::connect(Exit, &QPushButton::clicked, this, [this] { ExitClick(); });
}

Tdefinekey::~Tdefinekey() = default;

// Valid for 0..16: 0 is cmd1, 1 is cmd2, and any i from 2 is data[i - 2], so 16 is data14.
QLineEdit* Tdefinekey::byteField(int i) const {
    if (i == 0) return cmd1;
    if (i == 1) return cmd2;
    return data[static_cast<std::size_t>(i - 2)];
}

void Tdefinekey::FormActivate() {
    // The file is opened, read into KeyData and closed before any field changes, so loaddef sees
    // the whole record.
    keyfile::File file(keyfile::path(zr8f.AppDir));
    file.read(EditKeyIndex, KeyData);
    file.close();
    loaddef();
    Caption->setFocus();
}

void Tdefinekey::loaddef() {
    for (int i = 0; i < keyrecord::ByteFieldCount; ++i) {
        byteField(i)->setText(frame::hex2(keyrecord::byteField(KeyData, i)));
    }
    Caption->setText(keyrecord::label(KeyData));
    description->setText(keyrecord::description(KeyData));
    showdata();
}

void Tdefinekey::showdata() {
    const int n = frame::dataCount(keyrecord::hex(cmd1->text()));
    for (int i = 0; i < static_cast<int>(data.size()); ++i) {
        // A data field shows only while its index is below the count: n = 3 shows data0..data2,
        // and n of 15 or more shows them all.
        data[static_cast<std::size_t>(i)]->setVisible(i < n);
    }
}

void Tdefinekey::cmd1Exit() {
    showdata();
}

void Tdefinekey::updatekeydata() {
    keyrecord::setLabel(KeyData, Caption->text());
    keyrecord::setDescription(KeyData, description->text());
    // Hidden fields too: a lowered CMD1 must not lose the bytes it no longer sends.
    for (int i = 0; i < keyrecord::ByteFieldCount; ++i) {
        keyrecord::setByteField(KeyData, i, keyrecord::hex(byteField(i)->text()));
    }
    control_.setkey();
}

void Tdefinekey::requireCompleteFields() const {
    for (int i = 0; i < keyrecord::ByteFieldCount; ++i) {
        // Stops at the first incomplete field by throwing, so no later field is checked.
        if (!byteField(i)->hasAcceptableInput()) inputmask::refuse();
    }
}

// If the check throws, nothing below runs: the window stays open and neither KeyData nor the file
// changes. Otherwise the fields go into KeyData, the record is written at EditKeyIndex, and setkey
// runs again after the write.
void Tdefinekey::FormClose() {
    // Checked while the window still shows, so that a partial byte is put right, not lost.
    requireCompleteFields();
    hide();
    updatekeydata();
    keyfile::File file(keyfile::path(zr8f.AppDir));
    file.write(EditKeyIndex, KeyData);
    file.close();
    control_.setkey();
}

void Tdefinekey::ExitClick() {
    FormClose();
}

bool Tdefinekey::event(QEvent* event) {
    if (activation_.loads(*event)) edge::atEdge([this] { FormActivate(); });
    return QWidget::event(event);
}

bool Tdefinekey::eventFilter(QObject* watched, QEvent* event) {
    // Leaving cmd1 recounts the visible data fields, so a changed command byte shows the matching
    // number of data bytes.
    if (watched == cmd1 && event->type() == QEvent::FocusOut) edge::atEdge([this] { cmd1Exit(); });
    return QWidget::eventFilter(watched, event);
}

void Tdefinekey::closeEvent(QCloseEvent* event) {
    // The user's close box saves like Exit; the application ending closes without saving.
    if (event->spontaneous()) {
        // Ignoring keeps the window; FormClose hides it only after the fields pass, so a refused
        // close leaves it open for correction.
        event->ignore();
        edge::atEdge([this] { FormClose(); });
    } else {
        event->accept();
    }
}

void Tdefinekey::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred only on the first show; later shows keep wherever the user moved it.
    if (!placed_) {
        placed_ = true;
        placement::centreOnScreen(*this);
    }
}
