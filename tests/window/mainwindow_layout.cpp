// The main window's behaviour as the user first sees it: caption, stacking, long texts shrinking
// to fit, every value inside its label in a wide font, hint delay, grids that show every row. Where
// each component stands and how it looks is the golden file tests/data/layout/mainwindow.txt
// (tests/window/golden_corpus.cpp).
#include "app/Application.h"
#include "app/FitLabel.h"
#include "app/link/StringGrid.h"
#include "tests/support/paramname.h"
#include "tests/window/mainwindow_fixture.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string_view>

namespace {

using Layout = MainWindowTest;

TEST_F(Layout, CaptionIsTheProgramAndItsVersionAlone) {
    start();
    // The caption is compared as a whole, so any text added before or after it fails the test.
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Quenlar : Extended Protocol Analyser : Version 2.20"));
    // Qt would add its display name to every caption.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

TEST_F(Layout, MembersAreTheNamedComponents) {
    start();
    // A lookup by object name must give the very object the member points to, so code that finds
    // components by name and code that uses the members reach the same ones.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("MonMcn")), w->MonMcnLabel);
    EXPECT_EQ(w->findChild<StringGrid*>(QStringLiteral("grid1")), w->grid1);
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Button1")), w->Button1);
    EXPECT_EQ(w->findChild<QObject*>(QStringLiteral("serial")), static_cast<QObject*>(w->serial));
    EXPECT_EQ(w->findChild<QObject*>(QStringLiteral("Timer1")), static_cast<QObject*>(w->Timer1));
    EXPECT_EQ(w->objectName(), QStringLiteral("zr8f"));
}

TEST_F(Layout, ButtonBarLiesOverTheTopOfTheStatusPanels) {
    start();
    // Qt keeps a widget's children in stacking order, later ones drawn over earlier siblings, so
    // the button bar must come after both status panels.
    const QList<QObject*> order = w->children();
    EXPECT_GT(order.indexOf(w->Buttons), order.indexOf(w->MachineStatusInfo));
    EXPECT_GT(order.indexOf(w->Buttons), order.indexOf(w->SystemStatusInfo));
}

// The parameter is a text too long for the command and error labels at their 19-pixel font.
class LongText : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LongText, IsDrawnSmallEnoughToShowWhole) {
    start();
    for (QLabel* label : {w->command, w->ErrorMsg}) {
        auto* fitting = qobject_cast<FitLabel*>(label);
        ASSERT_NE(fitting, nullptr) << label->objectName().toStdString();
        label->setText(QString::fromLatin1(GetParam()));
        QFont shown = label->font();
        // The label's font at the size it is really drawn with; the text's advance in it must fit
        // the contents width less the indent on each side.
        shown.setPixelSize(fitting->shownPixelSize());
        EXPECT_LE(QFontMetrics(shown).horizontalAdvance(label->text()),
                  label->contentsRect().width() - 2 * label->indent())
            << label->objectName().toStdString();
        // The shown size shrinks no lower than 12 pixels, while the label's own font stays at 19:
        // only the size drawn changes.
        EXPECT_GE(fitting->shownPixelSize(), 12);
        EXPECT_EQ(label->font().pixelSize(), 19);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, LongText,
                         ::testing::Values("14: Analogue and Video Enable!",
                                           "11:TC Jump or Pre-Roll!", "M4Byte+MacroBit*3+M8Byte"),
                         paramname::ByValue());

TEST_F(Layout, ShortTextsKeepTheLargeFont) {
    start();
    // A text that already fits is drawn at the full 19 pixels.
    w->ErrorMsg->setText(QStringLiteral("4: Key Lock On!"));
    EXPECT_EQ(qobject_cast<FitLabel*>(w->ErrorMsg)->shownPixelSize(), 19);
}

// Each value label with the widest text it shows in use.
struct ValueText {
    // The object name of a value label.
    const char* label;
    // The widest text that label shows in use.
    const char* text;
};
// googletest calls PrintTo to show a parameter in test names and failure messages.
void PrintTo(const ValueText& v, std::ostream* os) {
    *os << v.label << " \"" << v.text << '"';
}
// The table must hold every value label of the window, by name and by count, as a test further
// down checks.
constexpr ValueText WidestValues[] = {
    {"MonMcn", "M"},
    {"mcnid", "WWWWWW"},
    {"SonyID", "$------"},
    {"tally", "Input Mon"},
    {"Mcnpos", "---:---:---:---"},
    {"mcnoff", "---:---:---:---"},
    {"mcnsuboff", "+ 5"},
    {"RecTrks", "A1,A2"},
    {"SyncError", "---"},
    {"Position", "---:---:---:---"},
    {"MastMcn", "A:Master"},
    {"CurrMcn", "B:Select"},
    {"command", "M4Byte+MacroBit*3+M8Byte"},
    {"ErrorMsg", "14: Analogue and Video Enable!"},
    {"acia", " ACIA"},
    {"aciaerr", "65535"},
};

// The program's font made twice as wide, as a system whose only font is much wider than the
// form's would give it: every value must still be drawn whole inside its label.
class WideFont : public MainWindowTest, public ::testing::WithParamInterface<ValueText> {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // DejaVu Sans at its widest stretch is made the application font before start, so the
        // window is built in it.
        QFont wide(QStringLiteral("DejaVu Sans"));
        wide.setStretch(QFont::UltraExpanded);
        QApplication::setFont(wide);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        // The font is put back after the window is torn down, so later tests build in the designed
        // font.
        QApplication::setFont(designed);
    }
    // Captured when the fixture is constructed, before SetUp sets the wide font.
    const QFont designed = QApplication::font();
};

TEST_P(WideFont, ValueIsDrawnInsideItsLabel) {
    start();
    auto* label = w->findChild<QLabel*>(QString::fromLatin1(GetParam().label));
    ASSERT_NE(label, nullptr);
    auto* fitting = qobject_cast<FitLabel*>(label);
    ASSERT_NE(fitting, nullptr) << "a value label that does not fit its text";
    label->setText(QString::fromLatin1(GetParam().text));

    // The label's own font is used only to show that the text would overrun in it.
    const QFontMetricsF nominal(label->font());
    const QFontMetricsF shown(fitting->shownFont());
    // The drawn width is the advance in the shown font times the horizontal stretch the label
    // applies.
    const qreal drawn = shown.horizontalAdvance(label->text()) * fitting->shownStretch();
    EXPECT_LE(drawn, fitting->room()) << "drawn at " << fitting->shownPixelSize() << " px";
    // The room must be positive and no wider than the label itself.
    EXPECT_LE(fitting->room(), label->width());
    EXPECT_GT(fitting->room(), 0);
    EXPECT_GE(fitting->shownPixelSize(), FitLabel::MinPixels);
    // The font given really is wide: most values would overrun in it, the time codes above all.
    if (std::string_view(GetParam().text) == "---:---:---:---") {
        // A time code at the label's own font must be wider than the label, or the font is not
        // wide enough to prove anything.
        EXPECT_GT(nominal.horizontalAdvance(label->text()), label->width());
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, WideFont, ::testing::ValuesIn(WidestValues),
                         paramname::from([](const ValueText& v) { return v.label; }));

TEST_F(Layout, EveryValueLabelOfTheWindowIsInTheWideFontTable) {
    start();
    // Every value label anywhere among the window's children is found; the count must match the
    // table and each name must be listed in it.
    const QList<ValueLabel*> values = w->findChildren<ValueLabel*>();
    EXPECT_EQ(values.size(), static_cast<qsizetype>(std::size(WidestValues)));
    for (const ValueLabel* v : values) {
        const bool listed = std::any_of(
            std::begin(WidestValues), std::end(WidestValues),
            [&](const ValueText& t) { return v->objectName() == QLatin1String(t.label); });
        EXPECT_TRUE(listed) << v->objectName().toStdString();
        // Every value label must also be a FitLabel, as the wide-font test needs.
        EXPECT_NE(qobject_cast<const FitLabel*>(v), nullptr) << v->objectName().toStdString();
    }
}

TEST_F(Layout, HintsComeUpAfterFiftyMilliseconds) {
    // The delay belongs to the application and may be left changed by another test, so it goes
    // back to the default first; after start it must read 50.
    Application::instance()->HintDelay = Application::DefaultHintDelay;
    start();
    EXPECT_EQ(Application::instance()->HintDelay, 50);
    // The style must report the same 50 ms as the tooltip delay for a component of the window.
    EXPECT_EQ(w->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, w->Traceall), 50);
}

TEST_F(Layout, StatusGridsShowEveryRowWithoutScrolling) {
    start();
    for (const StringGrid* g : {w->statgrid, w->SysStatSGrid, w->Grid4}) {
        // At least 16 pixels for each row keeps every row visible, and the grid's bottom must lie
        // inside its parent so no row is cut off.
        EXPECT_GE(g->height(), g->RowCount() * 16) << g->objectName().toStdString();
        EXPECT_LE(g->geometry().bottom(), g->parentWidget()->height())
            << g->objectName().toStdString();
    }
}

}  // namespace
