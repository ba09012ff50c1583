#pragma once
// What the heat competitors window needs of the main window: the open heat file's heat name
// and dog names, saving its header, and the result display that follows the names.

#include <QString>

class Heat_Competitors_Host {
public:
  virtual ~Heat_Competitors_Host() = default;
  // A heat file is open for review.
  virtual bool File_open() = 0;
  virtual QString Hound_Dog_name(int box) = 0;
  virtual void Set_Hound_Dog_name(int box, const QString &name) = 0;
  virtual QString Hound_Heat_Name() = 0;
  virtual void Set_Hound_Heat_Name(const QString &name) = 0;
  virtual void Write_XML_Header() = 0;
  // The main window's result table: rebuilt (Handle_results) and shown again.
  virtual void Handle_results() = 0;
  virtual void Display_Result_Array() = 0;
};
