#pragma once
// "Listado de Rutas": the route sheets of the routings in the article and route ranges (and
// analysis groups), valued or not, of the situations chosen, printed through a "Hoja Ruta"
// format. The routing master opens it preset to the routing on screen, through the class-level
// presets before creation or the range properties after it.

#include "core/dialogs/TfListadoSeleccion.h"

class TCheckBox;
class TButton;
class TEdit;
struct TSeleccionHojasRuta;

class TfPRODLDHR : public TfListadoSeleccion
{
    Q_OBJECT
    Q_PROPERTY(QString DesdeCodigoArticulo READ DesdeCodigoArticulo WRITE SetDesdeCodigoArticulo)
    Q_PROPERTY(QString HastaCodigoArticulo READ HastaCodigoArticulo WRITE SetHastaCodigoArticulo)
    Q_PROPERTY(QString DesdeCodigoRuta READ DesdeCodigoRuta WRITE SetDesdeCodigoRuta)
    Q_PROPERTY(QString HastaCodigoRuta READ HastaCodigoRuta WRITE SetHastaCodigoRuta)
public:
    explicit TfPRODLDHR(QWidget* parent = nullptr);
    ~TfPRODLDHR() override;

    static QString Titulo() { return QStringLiteral("Listado de Rutas"); }

    // Filled by a caller before it creates the window; the creation consumes them.
    static QString DesdeArticuloInicial, HastaArticuloInicial, DesdeRutaInicial, HastaRutaInicial;

    TEdit* DesdeArticulo = nullptr;
    TEdit* HastaArticulo = nullptr;
    TEdit* DesdeRuta = nullptr;
    TEdit* HastaRuta = nullptr;
    TButton* pbRangoGruposAnalisis = nullptr;
    TCheckBox* ListadoValorado = nullptr;
    TCheckBox* ListarDescripcionProceso = nullptr;
    TCheckBox* RutasEnVigor = nullptr;
    TCheckBox* RutasDiscontinuadas = nullptr;
    QString GruposAnalisisSeleccionados;

    // The engine's tables are kept after a run (for checks) and their names told.
    bool ConservarTemporales = false;
    QString TablaCabecera, TablaLineas;
    // What the engine answered in the last run (-1: it was not called).
    int ResultadoImpresion = -1;

    Q_INVOKABLE void pbRangoGruposAnalisisClick();
    // Runs one listing.
    Q_INVOKABLE void Listado();

    QString DesdeCodigoArticulo() const;
    QString HastaCodigoArticulo() const;
    QString DesdeCodigoRuta() const;
    QString HastaCodigoRuta() const;
    void SetDesdeCodigoArticulo(const QString& v);
    void SetHastaCodigoArticulo(const QString& v);
    void SetDesdeCodigoRuta(const QString& v);
    void SetHastaCodigoRuta(const QString& v);

    TSeleccionHojasRuta Seleccion() const;

protected:
    void Listar() override { Listado(); }

private:
    void MostrarEstado(const QString& Texto);
};
