#pragma once
// "Maestro de Artículos Alternativos y Cajas": the codes typed at the counter that stand for an
// article with their own descriptions and quantity (CAJAARTI), one record at a time. The code
// is typed only while a new record is entered; the article may be given by any of its codes
// and is stored by its own code.

#include "core/dialogs/masters/VentanaMaestro.h"

class QGridLayout;
class TDBEdit;
class TDBMemo;
class TMDAlmacen;

class TfPUNTCAJA : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfPUNTCAJA(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfPUNTCAJA() override;

    TDBEdit* EditCodigo = nullptr;
    TDBEdit* EditCodigoArticulo = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TDBMemo* MemoDescripcionAmpliada = nullptr;
    TDBEdit* EditCantidad = nullptr;
    TDBEdit* EditDescripcionArticulo = nullptr;

    // The checks of the record (Control null: before a post) or of the article edit, which
    // also puts the article's own code and fills the empty descriptions; false (after the
    // message) when the article is not known.
    bool ValidacionDatosOK(QObject* Control = nullptr);
    // F2 on the article edit: the article chosen in the search goes into CodigoArticulo.
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool EnRejilla() const override { return false; }
    bool ComprobarFila() override { return ValidacionDatosOK(); }
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;

private:
    TDBEdit* Edit(const QString& Campo, const QString& Etiqueta);
    void SalirCodigo();
    void SalirArticulo();
    QString DescripcionArticulo(const QString& Codigo) const;
    QGridLayout* m_rejilla = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    bool m_volviendoACodigo = false;
};
