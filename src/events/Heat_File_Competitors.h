#pragma once
// The heat competitors window's host over the main window's heat file object; the result
// table's steps are the main window's, handed in.

#include "events/Heat_Competitors_Host.h"

#include <functional>

class cls_VideoFile_handler;

class Heat_File_Competitors final : public Heat_Competitors_Host {
public:
  Heat_File_Competitors(cls_VideoFile_handler &heat, std::function<void()> handle_results,
                        std::function<void()> display_result_array);

  bool File_open() override;
  QString Hound_Dog_name(int box) override;
  void Set_Hound_Dog_name(int box, const QString &name) override;
  QString Hound_Heat_Name() override;
  void Set_Hound_Heat_Name(const QString &name) override;
  void Write_XML_Header() override;
  void Handle_results() override;
  void Display_Result_Array() override;

private:
  cls_VideoFile_handler &heat_;
  std::function<void()> handle_results_;
  std::function<void()> display_result_array_;
};
