#pragma once
// The speaker card: what the announcer reads from for one heat (the event, the heat's
// number, name, start time and length, and the dog in each box beside the box's badge).
// The event registration window fills it; "Print" puts it on paper.

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class Form_Lurcher_SpeakerCard;
}
class QLabel;
class Picture_Box;
class Printer_Wrapper;

// What the card shows, as the registration window's boxes hold it.
struct Speaker_Card_Texts {
  QString event;
  QString heat_name;
  QString heat_number;
  QString start;
  QString length;
  std::array<QString, 6> dog_names; // boxes 1 to 6
};

class Form_Lurcher_SpeakerCard : public QMainWindow {
  Q_OBJECT

public:
  explicit Form_Lurcher_SpeakerCard(QWidget *parent = nullptr);
  ~Form_Lurcher_SpeakerCard() override;

  // The badge of a box (the main window's Paint_box); without one the badges stay blank.
  using Badge_Painter = std::function<void(Picture_Box &, std::int16_t)>;
  void Set_Badge_Painter(Badge_Painter painter) { badge_painter_ = std::move(painter); }

  // Loading: the badges in Times 48, painted box 1 to 6.
  void Form_Load();
  void Fill(const Speaker_Card_Texts &texts);

  void item_print_Click();
  // Printing the card: its image at 300, 1200 twips, then the end of the job.
  void Print_Card(Printer_Wrapper &printer);

  Picture_Box &Picture_box(int box) const { return *Picture_box_[static_cast<std::size_t>(box - 1)]; }
  QLabel &Label_dog_name(int box) const { return *Label_dog_name_[static_cast<std::size_t>(box - 1)]; }
  QLabel &Label_event() const;
  QLabel &Label_heat_num() const;
  QLabel &Label_Heat_name() const;
  QLabel &Label_start() const;
  QLabel &Label_length() const;

private:
  std::unique_ptr<Ui::Form_Lurcher_SpeakerCard> ui_;
  std::array<Picture_Box *, 6> Picture_box_{};
  std::array<QLabel *, 6> Label_dog_name_{};
  Badge_Painter badge_painter_;
};
