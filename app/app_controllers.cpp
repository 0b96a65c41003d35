/*
 * Builds the table through which a controller's name in the scene becomes an object. No controller
 * is made here: each entry holds a function that creates a new instance when called and gives its
 * ownership to the caller. The lambdas capture nothing, so the table stays valid after this
 * function returns.
 */
#include "app/app_controllers.hpp"

#include <memory>

#include "app/daily_log/main.hpp"
#include "app/gif_sample/gif_sample.hpp"
#include "app/history/backup_manager.hpp"
#include "app/history/day_editor.hpp"
#include "app/intro_ads/intro.hpp"
#include "app/over_app/ad_panels.hpp"
#include "app/over_app/quit_question.hpp"
#include "app/over_app/share_panel.hpp"
#include "app/photos/camera_script.hpp"
#include "app/photos/photo_ghost.hpp"
#include "app/progress/progress_view.hpp"
#include "app/reminders/notification_manager_script.hpp"
#include "app/history/stats_manager.hpp"

namespace pm::app {

engine::ControllerRegistry appControllers() {
    engine::ControllerRegistry registry;
    // One line per controller class: registry["Name"] = [] { return std::make_unique<Name>(); };
    registry["Main"] = [] { return std::make_unique<Main>(); };
    // The key is plain text that the compiler cannot compare with the class beside it. After a
    // class is renamed, the key still has to be the name the scene uses, or the two no longer
    // meet.
    registry["CameraScript"] = [] { return std::make_unique<CameraScript>(); };
    registry["GIFmaker"] = [] { return std::make_unique<GIFmaker>(); };
    registry["NotificationManagerScript"] = [] {
        return std::make_unique<NotificationManagerScript>();
    };
    registry["Intro"] = [] { return std::make_unique<Intro>(); };
    registry["StatsManager"] = [] { return std::make_unique<StatsManager>(); };
    registry["Progress"] = [] { return std::make_unique<Progress>(); };
    registry["SharePanel"] = [] { return std::make_unique<SharePanel>(); };
    registry["AdPanels"] = [] { return std::make_unique<AdPanels>(); };
    registry["QuitQuestion"] = [] { return std::make_unique<QuitQuestion>(); };
    registry["DayEditor"] = [] { return std::make_unique<DayEditor>(); };
    registry["BackupManager"] = [] { return std::make_unique<BackupManager>(); };
    registry["PhotoGhost"] = [] { return std::make_unique<PhotoGhost>(); };
    return registry;
}

}  // namespace pm::app
