#pragma once
// A combo box that fills its list when it opens (the routes of the article typed, read then).
#include <QComboBox>

#include <functional>

class TComboDesplegable : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> AlDesplegar;

    void showPopup() override
    {
        if (AlDesplegar)
            AlDesplegar();
        QComboBox::showPopup();
    }
};
