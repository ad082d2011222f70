/*
 * Builds a modal dialog for picking a serial port: a combo box shows "COM<n>" when closed and
 * opens as a four-column table of port, device path, by-id name and adapter, while labels beside
 * it echo the current row's details. A second combo box names the machine's wire, with "none"
 * first. The free functions run the dialog on the ports found by portprobe and turn the choice
 * into numbers: 0 or an empty result on Cancel, an error when OK is pressed with no port listed.
 * Port numbers are parsed back out of the "COM%d" text, so that text and the parsing must stay in
 * step.
 */
#include "serial/TComSelectForm.h"

#include "serial/ComErrors.h"
#include "serial/FailureEdge.h"
#include "serial/portprobe.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {
// "FTDI FT232R USB UART": maker and model, either of them possibly unknown.
QString adapterText(const portmap::Port& p) {
    // For example, maker "FTDI" with an empty model gives "FTDI"; both empty give an empty string.
    QStringList words;
    for (const QString& w : {p.maker, p.model}) {
        if (!w.isEmpty()) words << w;
    }
    return words.join(QLatin1Char(' '));
}

QString byIdName(const portmap::Port& p) {
    // Keeps only the last path component of the by-id link; no link gives an empty string.
    return p.byId.isEmpty() ? QString() : QFileInfo(p.byId).fileName();
}

// The device, then the full by-id link and the adapter where known, one a line.
QString toolTip(const portmap::Port& p) {
    QStringList lines{p.path};
    // The by-id link is left out when empty or equal to the device path, so no line repeats.
    if (!p.byId.isEmpty() && p.byId != p.path) lines << p.byId;
    if (const QString adapter = adapterText(p); !adapter.isEmpty()) lines << adapter;
    return lines.join(QLatin1Char('\n'));
}

// Rows of the list: the "COM%d" item carries the device path as its data, as the closed list
// needs nothing else.
void fill(QStandardItemModel& model, const std::vector<portmap::Port>& ports) {
    model.setHorizontalHeaderLabels({QStringLiteral("Port"), QStringLiteral("Device"),
                                     QStringLiteral("By-id name"), QStringLiteral("Adapter")});
    for (const portmap::Port& p : ports) {
        // Cells go into the row in array order, and showDetails reads them back by the form's
        // column constants, so this order must match them; every cell of a row carries the same
        // tooltip.
        const std::array<QString, TComSelectForm::ColumnCount> texts{
            QStringLiteral("COM%1").arg(p.number), p.path, byIdName(p), adapterText(p)};
        QList<QStandardItem*> row;
        for (const QString& text : texts) {
            auto* cell = new QStandardItem(text);  // owned by the model once appended
            cell->setEditable(false);
            cell->setToolTip(toolTip(p));
            row << cell;
        }
        // The device path is stored in Qt::UserRole on the row's first cell.
        row.front()->setData(p.path, Qt::UserRole);
        model.appendRow(row);
    }
}

// A list that opens as a table wide enough for all its columns.
QTreeView* tableView(QWidget* parent) {
    auto* view = new QTreeView(parent);
    // With no root decoration or expansion the tree view behaves as a flat table, each column
    // sized to its contents.
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return view;
}

// The combo box makes its list as wide as itself; the table needs room for every column in full.
void fitColumns(QTreeView& view) {
    // sizeHintForColumn is reached through the base class, where it is public.
    const QAbstractItemView& cells = view;
    // Width is the frame on both sides plus, for each column, the wider of its contents and its
    // header; a frame of 1 and columns of 60, 100, 150 and 120 give 432.
    int width = 2 * view.frameWidth();
    for (int c = 0; c < TComSelectForm::ColumnCount; ++c)
        width += std::max(cells.sizeHintForColumn(c), view.header()->sectionSizeHint(c));
    view.setMinimumWidth(width);
}

// Labels beside the list keep the width of their longest text, so the fixed-size dialog does
// not change size as the choice moves.
void reserveWidth(QLabel& label, const QStringList& texts) {
    // An empty list leaves the minimum width at 0.
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, label.fontMetrics().horizontalAdvance(t));
    label.setMinimumWidth(widest);
}
}  // namespace

TComSelectForm::TComSelectForm(const std::vector<portmap::Port>& ports, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ComSelectForm"));
    setWindowTitle(QStringLiteral("Select Port"));
    setModal(true);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* text = new QVBoxLayout(bevel);
    text->addWidget(new QLabel(QStringLiteral("The configured serial port is not valid."), bevel));
    text->addWidget(new QLabel(QStringLiteral("Please choose another port."), bevel));

    PortsComboBox = new QComboBox(this);
    PortsComboBox->setObjectName(QStringLiteral("PortsComboBox"));
    PortsComboBox->setEditable(false);
    // The model and view are parented to the combo box, so they are deleted with it.
    auto* model = new QStandardItemModel(PortsComboBox);
    fill(*model, ports);
    QTreeView* view = tableView(PortsComboBox);
    PortsComboBox->setModel(model);
    PortsComboBox->setView(view);
    // The closed combo box shows the "COM%d" column, which chosenPort parses.
    PortsComboBox->setModelColumn(PortColumn);
    // Done after setModel and setView so the widths come from the filled model and the view in
    // use.
    fitColumns(*view);

    QStringList paths, names, adapters;
    for (const portmap::Port& p : ports) {
        paths << p.path;
        names << byIdName(p);
        adapters << adapterText(p);
    }
    const auto detailLabel = [this](const QString& name, const QStringList& texts) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        reserveWidth(*label, texts);
        return label;
    };
    PortPath = detailLabel(QStringLiteral("PortPath"), paths);
    PortById = detailLabel(QStringLiteral("PortById"), names);
    PortAdapter = detailLabel(QStringLiteral("PortAdapter"), adapters);
    edge::connect(PortsComboBox, &QComboBox::currentIndexChanged, this,
                  [this](int index) { showDetails(index); });
    // The explicit showDetails call covers the case where setting the index emits no change
    // because it is already current; with no ports the index is -1 and the labels are emptied.
    PortsComboBox->setCurrentIndex(ports.empty() ? -1 : 0);
    showDetails(PortsComboBox->currentIndex());

    MachineWireBox = new QComboBox(this);
    MachineWireBox->setObjectName(QStringLiteral("MachineWireBox"));
    // "none" takes index 0, so chosenMachineWire treats index 0 or below as no wire.
    MachineWireBox->addItem(QStringLiteral("none"));
    for (const portmap::Port& p : ports)
        MachineWireBox->addItem(QStringLiteral("COM%1").arg(p.number));
    auto* machineWireLabel = new QLabel(QStringLiteral("Machine's wire (Y-cable):"), this);
    machineWireLabel->setBuddy(MachineWireBox);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    AbortBtn = new QPushButton(QStringLiteral("Cancel"), this);
    AbortBtn->setObjectName(QStringLiteral("AbortBtn"));
    edge::connect(OkBtn, &QPushButton::clicked, this, [this] { accept(); });
    edge::connect(AbortBtn, &QPushButton::clicked, this, [this] { reject(); });

    auto* details = new QVBoxLayout;
    details->addWidget(PortPath);
    details->addWidget(PortById);
    details->addWidget(PortAdapter);
    auto* choice = new QHBoxLayout;
    choice->addWidget(PortsComboBox, 0, Qt::AlignTop);
    choice->addLayout(details, 1);
    auto* pair = new QHBoxLayout;
    pair->addWidget(machineWireLabel);
    pair->addWidget(MachineWireBox);
    pair->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(AbortBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bevel);
    layout->addLayout(choice);
    layout->addLayout(pair);
    layout->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized; reserveWidth keeps that size
    // steady as the choice moves.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TComSelectForm::showDetails(int index) {
    const auto cell = [&](int column) {
        // Index -1, as with no ports, gives empty texts.
        return index < 0 ? QString()
                         : PortsComboBox->model()->index(index, column).data().toString();
    };
    PortPath->setText(cell(DeviceColumn));
    PortById->setText(cell(ByIdColumn));
    PortAdapter->setText(cell(AdapterColumn));
}

std::uint16_t TComSelectForm::chosenPort() const {
    const QString item = PortsComboBox->currentText();
    if (item.isEmpty()) return 0;
    // "COM12" gives "12" after the first three characters and so 12; text that does not parse
    // gives 0.
    return static_cast<std::uint16_t>(item.mid(3).toUInt());
}

std::uint16_t TComSelectForm::chosenMachineWire() const {
    if (MachineWireBox->currentIndex() <= 0) return 0;
    return static_cast<std::uint16_t>(MachineWireBox->currentText().mid(3).toUInt());
}

ChosenPorts choosePortsInDialog() {
    TComSelectForm form(portprobe::availablePorts(
        portnames::Folders{}, QProcessEnvironment::systemEnvironment().toStringList()));
    // Cancel gives an empty ChosenPorts; a machine wire equal to the chosen port is returned as 0.
    if (form.exec() != QDialog::Accepted) return {};
    const std::uint16_t chosen = form.chosenPort();
    if (chosen == 0) throw comerr::noPortToChoose();
    return {chosen,
            form.chosenMachineWire() == chosen ? std::uint16_t{0} : form.chosenMachineWire()};
}

std::uint16_t choosePortInDialog(const portnames::Folders& folders,
                                 const QStringList& environment) {
    TComSelectForm form(portprobe::availablePorts(folders, environment));
    // Cancel gives 0, which askForPort turns into NotSet; OK with no port listed throws instead.
    if (form.exec() != QDialog::Accepted) return 0;
    const std::uint16_t chosen = form.chosenPort();
    if (chosen == 0) throw comerr::noPortToChoose();
    return chosen;
}

std::uint16_t choosePortInDialog() {
    // Uses default folders and the process's system environment for the port search.
    return choosePortInDialog(portnames::Folders{},
                              QProcessEnvironment::systemEnvironment().toStringList());
}
