#pragma once
// The About window: which build runs, which versions of the outside components it found
// (the capture component, the image routines, the interface kit's library), and where the
// application-data folder is (a click opens it). One window per process.
//
// Support sits below the components, so the main window hands in how to ask each of them
// (About_Components).

#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

namespace Ui {
class frmAbout;
}

struct About_Components {
  // The capture component's build number text. Missing, failing or empty: no component.
  std::function<QString()> capture_build_number;
  // BlendVersion: the image routines' version text, readable for 64 bytes.
  std::function<const char *()> graphics_version;
  // The interface kit library's version text. Missing, failing or empty: no library.
  std::function<QString()> kit_library_version;
};

class frmAbout : public QMainWindow {
  Q_OBJECT

public:
  // The window while it is loaded; null after "Ok".
  static frmAbout *Instance();
  // The window, loaded (its load steps run) when it is not.
  static frmAbout &Loaded();
  // Help -> "About" after its Ctrl step: the folder line, shown without an owner, the three
  // component lines read again, the picture, kept above the other windows. Failures raise
  // (the main window reports them under "item_about_Click").
  static frmAbout &Open(const About_Components &components);

  ~frmAbout() override;

  // appdata: the folder line ("User appdata at: ", CR LF, the folder).
  void Set_appdata(const QString &folder);
  void Set_Components(const About_Components &components) { components_ = components; }
  void Display_HeronCap();
  void Display_HeronGraphics();
  void Display_Phidgets();
  // Shows the built-in picture of that name, centred; raises 53 when there is none.
  void Load_Product_Picture(const QString &name);

  // The folder the click on the folder line opens.
  QString Appdata_Folder() const;
  // How the folder is opened; tests catch it here.
  void Set_Url_Opener(std::function<bool(const QUrl &)> open) { open_url_ = std::move(open); }

  void Command_OK_Click();
  void Label_userapp_Click();
  void item_print_Click();
  void menu_form_click();
  void item_date_formats_Click();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit frmAbout(QWidget *parent = nullptr);
  void Form_Load();

  std::unique_ptr<Ui::frmAbout> ui_;
  About_Components components_;
  std::function<bool(const QUrl &)> open_url_;
  static QPointer<frmAbout> instance_;
};
