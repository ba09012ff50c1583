/*
 * Builds the speaker card from its designer form and fills it with one heat's texts. It gathers
 * the six badge boxes and the six dog-name labels into arrays in box order, so box n sits at index
 * n - 1. Form_Load sets up each badge and has the handed-in painter draw it. Fill copies the
 * registration window's texts onto the labels. The print menu item sends an image of the card to
 * the printer.
 */
#include "events/ui/Form_Lurcher_SpeakerCard.h"
#include "ui_Form_Lurcher_SpeakerCard.h"

#include "support/Failure.h"
#include "support/ui/Picture_Box.h"
#include "support/ui/Printer_Wrapper.h"
#include "support/ui/Window_Print.h"

#include <QPalette>

namespace {
constexpr Location_Of Form_Location{"Form", "Form_Lurcher_SpeakerCard"};
constexpr double print_left_twips = 300;
constexpr double print_top_twips = 1200;
} // namespace

Form_Lurcher_SpeakerCard::Form_Lurcher_SpeakerCard(QWidget *parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::Form_Lurcher_SpeakerCard>()) {
  ui_->setupUi(this);
  // Picture_box and Label_dog_name index these arrays as box - 1, so any box outside 1 to 6 falls
  // outside them.
  Picture_box_ = {ui_->Picture_box_1, ui_->Picture_box_2, ui_->Picture_box_3,
                  ui_->Picture_box_4, ui_->Picture_box_5, ui_->Picture_box_6};
  Label_dog_name_ = {ui_->Label_dog_name_1, ui_->Label_dog_name_2, ui_->Label_dog_name_3,
                     ui_->Label_dog_name_4, ui_->Label_dog_name_5, ui_->Label_dog_name_6};
  connect(ui_->item_print, &QAction::triggered, this, [this] { item_print_Click(); });
  // A card colour, so the white badge of box 3 shows against it on screen and on paper.
  QPalette card = ui_->centralwidget->palette();
  card.setColor(QPalette::Window, QColor(244, 241, 232));
  ui_->centralwidget->setPalette(card);
  // Without auto-fill the central widget does not paint its Window colour, so the card colour set
  // above would not show behind the labels.
  ui_->centralwidget->setAutoFillBackground(true);
}

Form_Lurcher_SpeakerCard::~Form_Lurcher_SpeakerCard() = default;

QLabel &Form_Lurcher_SpeakerCard::Label_event() const { return *ui_->Label_event; }
QLabel &Form_Lurcher_SpeakerCard::Label_heat_num() const { return *ui_->Label_heat_num; }
QLabel &Form_Lurcher_SpeakerCard::Label_Heat_name() const { return *ui_->Label_Heat_name; }
QLabel &Form_Lurcher_SpeakerCard::Label_start() const { return *ui_->Label_start; }
QLabel &Form_Lurcher_SpeakerCard::Label_length() const { return *ui_->Label_length; }

void Form_Lurcher_SpeakerCard::Form_Load() {
  Guarded(Form_Location("Form_Load"), [&] {
    for (int box = 1; box <= 6; ++box) {
      Picture_Box &badge = Picture_box(box);
      badge.Set_FontName(QStringLiteral("Times"));
      badge.Set_FontSize(48);
      badge.Set_CurrentX(0);
      badge.Set_CurrentY(0);
      // With no painter set, each badge gets only its font and start position and stays blank.
      if (badge_painter_)
        badge_painter_(badge, static_cast<std::int16_t>(box));
    }
  });
}

void Form_Lurcher_SpeakerCard::Fill(const Speaker_Card_Texts &texts) {
  ui_->Label_event->setText(texts.event);
  ui_->Label_Heat_name->setText(texts.heat_name);
  ui_->Label_heat_num->setText(texts.heat_number);
  ui_->Label_start->setText(texts.start);
  ui_->Label_length->setText(texts.length);
  for (int box = 1; box <= 6; ++box)
    Label_dog_name(box).setText(texts.dog_names[static_cast<std::size_t>(box - 1)]);
}

void Form_Lurcher_SpeakerCard::item_print_Click() {
  Guarded(Form_Location("item_print_Click"), [&] {
    Print_Form_Command(QStringLiteral("Printing spkr card on"),
                       [this](Printer_Wrapper &printer) { Print_Card(printer); });
  });
}

void Form_Lurcher_SpeakerCard::Print_Card(Printer_Wrapper &printer) {
  // The inside of the card, without its menu bar.
  const QImage image = centralWidget()->grab().toImage();
  ui_->Picture1->resize(image.size());
  ui_->Picture1->Set_Picture(image);
  Print_Window_Image(printer, image, print_left_twips, print_top_twips);
}
