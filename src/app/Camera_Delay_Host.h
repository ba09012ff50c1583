#pragma once
// What the camera delay measurement needs of the main window, and nothing more: the lamp on
// kit output 0, the running camera and which camera it is. The window implements these with
// its kit and capture object; tests with a fake.

class cls_Capture_HDMI;

class Camera_Delay_Host {
public:
  virtual ~Camera_Delay_Host() = default;
  // A kit is attached: output 0 can be switched.
  virtual bool Lamp_Kit_Attached() const = 0;
  // Takes output 0 over and switches it; Release_Lamp gives it back to the on-screen LED and
  // the remote contact.
  virtual void Drive_Lamp(bool on) = 0;
  virtual void Release_Lamp() = 0;
  // The capture object while a camera runs; null otherwise. Its HDMIreceived comes once per
  // frame, with the frame's crop and capture tick.
  virtual cls_Capture_HDMI *Running_Camera() = 0;
  // The split camera is the one chosen: its delay is the split compensation.
  virtual bool Split_Camera_Chosen() const = 0;
  // A heat runs or its frames are being recorded: the lamp and the camera are the race's.
  virtual bool Race_Busy() const = 0;
};
