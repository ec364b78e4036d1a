#pragma once
// The computer's cameras through Qt Multimedia: the list of attached cameras, a live picture
// for the photo step and a still picture on request. Built as the module orlix_camera_plugin,
// which the host loads on first use (module_proxies.h): the multimedia libraries are mapped
// only when a photo ID is taken.

#include "platform/platform.h"

namespace orlix::host {

class MultimediaCamera : public platform::Camera {
public:
    QList<platform::CameraDevice> cameras(QString& error) override;
    std::unique_ptr<platform::CameraSession> open(const QString& id, QString& error) override;
};

} // namespace orlix::host
