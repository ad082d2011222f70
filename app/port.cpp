// The main window's handlers of the serial port: parity, port choice and the DSR watch.
#include "app/Zr8a.h"
#include "app/startup.h"
#include "engine/LineEngine.h"

#include <QPushButton>

// The caption changes first: the setting is stored even when the line refuses it, and the
// caption must keep showing the setting.
void Tzr8f::ParityClick() {
    if (serial->Parity() == TParity::pOdd) {
        Parity->setText(QStringLiteral("None"));
        serial->setParity(TParity::pNone);
    } else {
        Parity->setText(QStringLiteral("Odd"));
        serial->setParity(TParity::pOdd);
    }
}

std::uint16_t Tzr8f::portchange(std::uint16_t n) {
    serial->setOpen(false);
    serial->setComNumber(n);
    serial->setOpen(true);
    Button1->setText(startup::portCaption(serial->ComNumber()));
    return serial->ComNumber();
}

// The machine's wire of a pair beside the port, which is then the controller's wire; 0: none, the
// port alone hears the line.
void Tzr8f::pairchange(std::uint16_t machineWire) {
    if (Engine->serial2 != nullptr) Engine->serial2->setOpen(false);
    if (machineWire == 0) return;
    Engine->pairWith(machineWire);
    Engine->serial2->setOpen(true);
    Button1->setText(startup::portCaption(serial->ComNumber(), machineWire));
}
