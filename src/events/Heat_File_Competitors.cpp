/*
 * Serves the heat competitors window's requests. The names, the file-open check and the header
 * write go straight to the main window's heat file object, which is held by reference and so must
 * outlive this host. The result table's two steps run the callables handed in at construction.
 */
#include "events/Heat_File_Competitors.h"

#include "recording/cls_VideoFile_handler.h"

Heat_File_Competitors::Heat_File_Competitors(cls_VideoFile_handler &heat, std::function<void()> handle_results,
                                             std::function<void()> display_result_array)
    : heat_(heat), handle_results_(std::move(handle_results)), display_result_array_(std::move(display_result_array)) {}

bool Heat_File_Competitors::File_open() { return heat_.File_open(); }
QString Heat_File_Competitors::Hound_Dog_name(int box) { return heat_.Hound_Dog_name(box); }
void Heat_File_Competitors::Set_Hound_Dog_name(int box, const QString &name) { heat_.Set_Hound_Dog_name(box, name); }
QString Heat_File_Competitors::Hound_Heat_Name() { return heat_.Hound_Heat_Name(); }
void Heat_File_Competitors::Set_Hound_Heat_Name(const QString &name) { heat_.Set_Hound_Heat_Name(name); }
void Heat_File_Competitors::Write_XML_Header() { heat_.Write_XML_Header(); }

void Heat_File_Competitors::Handle_results() {
  // An empty callable, as when none was handed in, makes this step do nothing.
  if (handle_results_)
    handle_results_();
}

void Heat_File_Competitors::Display_Result_Array() {
  if (display_result_array_)
    display_result_array_();
}
