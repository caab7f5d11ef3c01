#pragma once
// An option button that takes a click anywhere in its box, as the game's option buttons do, not
// only on its circle and caption: a click on the empty end of the box picks it too. Where boxes
// overlap, the one on top takes the click.
#include <QRadioButton>

namespace dusk {

class OptionButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace dusk
