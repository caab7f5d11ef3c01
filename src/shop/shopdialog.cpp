/*
 * The merchant window over the shop. Its load either makes the sell offer, or prices the pending
 * purchase and enables Yes only for a buyable verdict. Each of the three buttons runs the matching
 * merchant rule, sets answered_ and closes the window; closing it any other way cancels the pick.
 * The dialog is made a transient child of the shop window so that it stays above it.
 */
#include "shopdialog.h"
#include "merchant.h"
#include "../game/forms.h"
#include "../game/game.h"
#include <QCloseEvent>
#include <QWindow>

namespace dusk {

ShopDialog::ShopDialog(Game& game) : Screen(game.screens, forms::ShopDialog), game_(game)
{
    ui.setupUi(this);
    connect(ui.OKButton, &QPushButton::clicked, this, &ShopDialog::Buy);
    connect(ui.CancelButton, &QPushButton::clicked, this, &ShopDialog::Cancel);
    connect(ui.Sell, &QPushButton::clicked, this, &ShopDialog::SellIt);
    prepareControls();
    // a dialog of the shop: no task bar entry of its own
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    game_.pictures.show(*ui.background, PictureKind::ScreenPicture, QStringLiteral("merchant"));
}

void ShopDialog::load()
{
    const Character& pc = game_.pc;
    ShopState& s = game_.shop;
    if (Screen* shop = game_.screens.find(forms::Shop)) {
        // stays above the shop, and out of the task bar, like any dialog of its window
        winId();
        if (QWindow* mine = windowHandle()) mine->setTransientParent(shop->windowHandle());
    }

    ui.Label1->setText(QStringLiteral("I see you are an up and coming ") + pc.pclassname + QStringLiteral(", ") + pc.pname +
                       QStringLiteral("!    And you're looking to buy the ") + s.buyname + QStringLiteral("..."));
    ui.Sell->hide();
    ui.masker->hide();

    // With an offer the purchase is never judged, so buycost is not recomputed and this pick
    // cannot be bought.
    if (const auto offer = shop::sellOffer(pc)) {
        ui.Sell->show();
        ui.masker->show();
        ui.Label1->setText(QString::fromLatin1(offer->offer));
        ui.Label3->setText(QStringLiteral("I'll pay you ") + QString::number(offer->price) + QString::fromLatin1(offer->ending));
        // Stored for sell, which pays exactly this price.
        s.sellprice = offer->price;
        return; // "Yes" and "Cancel" lie hidden under "Sell It!"
    }

    const shop::Verdict verdict = shop::judgePurchase(s, pc);
    // Only Credit and Plain enable Yes; every other verdict leaves Cancel as the way out.
    ui.OKButton->setEnabled(shop::canBuy(verdict));
    switch (verdict) {
    case shop::Verdict::TooLow:
        ui.Label3->setText(QStringLiteral("You can't use this yet, ") + pc.pname + QStringLiteral("..."));
        break;
    case shop::Verdict::Refused:
        ui.Label3->setText(QStringLiteral("A ") + pc.pclassname + QStringLiteral(" cannot use the ") + s.buyname +
                           QStringLiteral("..."));
        break;
    case shop::Verdict::ShortOnCash:
        ui.Label3->setText(QStringLiteral("You appear to be a little short on cash..."));
        break;
    case shop::Verdict::NoRoom:
        ui.Label3->setText(QStringLiteral("You don't have enough Room for a ") + s.buyname + QStringLiteral("..."));
        break;
    case shop::Verdict::Credit:
        ui.Label3->setText(QStringLiteral("I do give some credit if you are here to Upgrade."));
        break;
    case shop::Verdict::Plain:
        break; // the gold is just enough: nothing to remark
    }

    ui.Label9->setText(QString::number(s.buycredit));
    // The cost shown is buycost, the list price less one credit, not the smaller amount that Yes
    // takes.
    ui.Label7->setText(s.buycost < s.buycredit ? QStringLiteral("No charge!") : QString::number(s.buycost));
    ui.Label5->setText(QString::number(pc.pgold));
    // Read after judgePurchase, so an item that is too low, refused from then on, gets no
    // invitation to buy.
    if (s.buyallowed == kTrue)
        ui.Label2->setText(QStringLiteral("Well, are ya gonna buy the ") + s.buyname + QStringLiteral("?"));
}

void ShopDialog::Buy()
{
    // Set before closing so that closeEvent does not also cancel what was just bought.
    answered_ = true;
    game_.sound.PlayWave(QStringLiteral("\\sound\\pay.wav"));
    shop::buy(game_.shop, game_.pc);
    game_.screens.close(forms::ShopDialog);
}

void ShopDialog::Cancel()
{
    answered_ = true;
    shop::cancel(game_.shop, game_.pc);
    game_.screens.close(forms::ShopDialog);
}

void ShopDialog::SellIt()
{
    answered_ = true;
    shop::sell(game_.shop, game_.pc);
    game_.sound.PlayWave(QStringLiteral("\\sound\\pay.wav"));
    game_.screens.close(forms::ShopDialog);
}

void ShopDialog::closeEvent(QCloseEvent* event)
{
    // Yes, Cancel and Sell It! have already set answered_, so only another kind of close, such as
    // the title bar's button, cancels here.
    if (!answered_) {
        answered_ = true;
        shop::cancel(game_.shop, game_.pc);
    }
    Screen::closeEvent(event);
}

} // namespace dusk
