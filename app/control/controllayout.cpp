// The machine control window's components as the form lays them out. Creation order is Tab
// order: Loc1, the Command items and the rec buttons take the focus by Tab; the transport,
// locate, cyclic and key buttons only by a click.
#include "app/control/Mcnctl.h"
#include "app/control/maskedfield.h"
#include "app/control/placement.h"
#include "serial/FailureEdge.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
using placement::named;

// Qt::ClickFocus keeps each of these buttons out of the Tab chain while a click still focuses it;
// callers pass only the name, caption and rectangle.
QPushButton* clickOnlyButton(QWidget* parent, const QString& name, const QString& caption,
                             QRect geometry) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

// Indicator frames start hidden and only the window's own code shows them: Lcyclic while cyclic
// data is on, and each tal frame while its track's bit is set in ArmMask.
QFrame* shape(QWidget* parent, const QString& name, const char* style, QRect geometry) {
    auto* f = named(new QFrame(parent), name);
    f->setGeometry(geometry);
    f->setStyleSheet(QLatin1String(style));
    f->hide();
    return f;
}

// The 24 tracks lie in two rows of this many: index i takes column i % 12 and row i / 12.
constexpr int TrackColumns = 12;
}  // namespace

void TControl::buildTransport() {
    Loc1 = named(new QLineEdit(this), QStringLiteral("Loc1"));
    Loc1->setGeometry(8, 12, 84, 22);
    // Eight required digits, shown as '_' while blank; hasAcceptableInput stays false until every
    // one is typed, and that is what locateTime refuses.
    Loc1->setInputMask(QStringLiteral("99:99:99:99;_"));
    // Starting at zero makes the field complete from the outset, so Locate works before any edit.
    Loc1->setText(QStringLiteral("00:00:00:00"));
    maskedfield::guard(*Loc1);

    Locate1 = clickOnlyButton(this, QStringLiteral("Locate1"), QStringLiteral("Locate"),
                              QRect(96, 12, 56, 22));
    Lcyclic = shape(this, QStringLiteral("Lcyclic"), "background: yellow;", QRect(160, 4, 56, 6));
    Cyclic = clickOnlyButton(this, QStringLiteral("Cyclic"), QStringLiteral("Cyclic"),
                             QRect(160, 12, 56, 22));
    Cyclic->setStyleSheet(QStringLiteral("color: palette(highlight);"));

    // Pointers to the members in TransportButtons order, so each button takes the name and caption
    // of the entry its handler sends; Stop, i = 2, lands at x = 8 + 84 = 92.
    std::array<QPushButton**, 5> buttons{&Rwd, &RvsPlay, &Stop, &Play, &Fwd};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const commandframes::TransportButton& t = commandframes::TransportButtons[i];
        *buttons[i] = clickOnlyButton(this, QLatin1String(t.name), QLatin1String(t.caption),
                                      QRect(8 + 42 * static_cast<int>(i), 42, 40, 24));
    }

    edge::connect(Locate1, &QPushButton::clicked, this, [this] { Locate1Click(); });
    edge::connect(Cyclic, &QPushButton::clicked, this, [this] { CyclicClick(); });
    edge::connect(Rwd, &QPushButton::clicked, this, [this] { RwdClick(); });
    edge::connect(RvsPlay, &QPushButton::clicked, this, [this] { RvsPlayClick(); });
    edge::connect(Stop, &QPushButton::clicked, this, [this] { StopClick(); });
    edge::connect(Play, &QPushButton::clicked, this, [this] { PlayClick(); });
    edge::connect(Fwd, &QPushButton::clicked, this, [this] { FwdClick(); });
}

void TControl::buildCommandGroup() {
    Command = named(new QGroupBox(QStringLiteral("Command"), this), QStringLiteral("Command"));
    Command->setGeometry(228, 4, 168, 96);
    // Button ids equal item indices 0..3, so checkedId() is directly the value CommandIndex
    // returns.
    commandButtons_ = new QButtonGroup(this);
    const std::array<QString, 4> items{QStringLiteral("Sony P2"), QStringLiteral("Current Mcn"),
                                       QStringLiteral("Master Mcn"),
                                       QStringLiteral("Selected Mcn")};
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* item = named(new QRadioButton(items[i], Command), QStringLiteral("Command%1").arg(i));
        item->setGeometry(10, 18 + 18 * static_cast<int>(i), 150, 18);
        commandButtons_->addButton(item, static_cast<int>(i));
        CommandItems[i] = item;
    }
    // With no item checked, checkedId() would be -1, and the first frame would be built with that
    // index.
    CommandItems[commandframes::MasterMcn]->setChecked(true);
}

void TControl::buildKeys() {
    for (int k = 0; k < keyrecord::KeyCount; ++k) {
        // k = 0 gives SelectA captioned A at x 8; k = 3 gives SelectD at x 170.
        const QChar letter(static_cast<char16_t>('A' + k));
        QPushButton* key = clickOnlyButton(this, QStringLiteral("Select") + letter, QString(letter),
                                           QRect(8 + 54 * k, 74, 50, 24));
        key->setToolTip(QStringLiteral("Right Click to Modify Command"));
        // k is captured by value so each key passes its own index; mouse presses reach
        // SelectMouseDown through the event filter the constructor installs on Select.
        edge::connect(key, &QPushButton::clicked, this, [this, k] { SelectClick(k); });
        Select[static_cast<std::size_t>(k)] = key;
    }
}

void TControl::buildTracks() {
    for (int i = 0; i < static_cast<int>(rec.size()); ++i) {
        // Tracks are numbered from 1 as recClick and recarm expect; i = 13 is track 14 at x 40, y
        // 144, with its tal frame on top and its button 9 pixels lower at 153.
        const int track = i + 1;
        const int x = 8 + 32 * (i % TrackColumns);
        const int y = 108 + 36 * (i / TrackColumns);
        tal[static_cast<std::size_t>(i)] =
            shape(this, QStringLiteral("tal%1").arg(track),
                  "background: lime; border: 3px solid red;", QRect(x, y, 28, 7));
        // Unlike the other buttons these keep the default focus policy, so Tab reaches them.
        auto* button = named(new QPushButton(QString::number(track), this),
                             QStringLiteral("rec%1").arg(track));
        button->setGeometry(x, y + 9, 28, 20);
        edge::connect(button, &QPushButton::clicked, this, [this, track] { recClick(track); });
        rec[static_cast<std::size_t>(i)] = button;
    }
}
