#pragma once
// A value label in a fixed place that keeps its whole text inside whatever font the system gives:
// a text wider than the label is drawn in a smaller font, just small enough to fit, and below
// MinPixels squeezed sideways instead, never cut off. The fit is measured once per text, font
// and size, since the panels repaint their values many times a second.
#include "app/ValueLabel.h"

#include <QFont>
#include <QString>

class FitLabel : public ValueLabel {
    Q_OBJECT
  public:
    using ValueLabel::ValueLabel;
    static constexpr int MinPixels = 10;

    // The pixel size the text is drawn in.
    int shownPixelSize() const;
    // The sideways scale the text is drawn with: 1 unless even MinPixels is too wide.
    qreal shownStretch() const;
    // The font the text is drawn in, at shownPixelSize().
    QFont shownFont() const;
    // The width the text may take: the label's text rectangle less its indent on either side.
    int room() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Fit {
        QString text;
        QFont font;
        int room = -1;
        int pixels = 0;
        qreal stretch = 1;
    };
    QRect fitRect() const;
    const Fit& fit() const;
    mutable Fit fitted;
};
