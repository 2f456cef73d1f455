// FolderScanBench FOLDER: collects every file of the tree under FOLDER into the batch window's file
// list (shown in a list view, as in the window) and prints the count and the time it took.
#include "batch/DiskFolderSystem.h"
#include "batch/FolderScan.h"
#include "common/QtUiServices.h"
#include "ui/batch/FileList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: FolderScanBench FOLDER\n");
        return 2;
    }
    common::QtUiServices ui;
    batch::DiskFolderSystem disk;
    batchwin::FileList list;
    QListView view;
    view.setModel(&list);
    view.show();

    QElapsedTimer timer;
    timer.start();
    batch::FolderScan(ui, disk).AddFolderTreeFiles(QString::fromLocal8Bit(argv[1]),
                                                   QStringLiteral("*.*"),
                                                   [&](const QString& path) { list.append(path); });
    const qint64 elapsed = timer.elapsed();

    std::printf("scan + append: %d files in %lld ms\n", list.count(), elapsed);
    return 0;
}
