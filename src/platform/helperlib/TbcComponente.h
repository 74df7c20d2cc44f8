#pragma once
// What every wrapper of the helper library has in common. The library runs in the program's own
// process, so there is nothing to connect to: Connect and ConnectTo only keep the calling
// pattern of the areas, and every method can be called at once.

#include <QObject>

class TbcComponente : public QObject
{
public:
    explicit TbcComponente(QObject* owner = nullptr)
        : QObject(owner)
    {
    }
    void Connect() {}
    void ConnectTo(void*) {}
    void Disconnect() {}
};
