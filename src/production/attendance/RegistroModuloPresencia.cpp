#include "production/attendance/RegistroModuloPresencia.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "production/attendance/TMDPresencia.h"
#include "production/attendance/TMDPresenciaExt.h"
#include "production/core/ServicioPresencia.h"

void RegistrarModuloPresencia()
{
    auto& registro = TRegistroModulos::Instance();
    registro.RegistrarModulo(QStringLiteral("TMDPresencia"), [](QObject* Owner) {
        auto* modulo = new TMDPresencia(SesionDatos()->Database, Owner);
        modulo->ModuloDatosCreate();
        return modulo;
    });
    registro.RegistrarModulo(QStringLiteral("TMDPresenciaExt"),
                             [](QObject* Owner) { return new TMDPresenciaExt(Owner); });
    InstalarServiciosPresencia();
}

void InstalarServiciosPresencia()
{
    // The module of the open company answers; before a company is open a span counts 0 hours
    // and a day has no schedule.
    TServicioPresencia& servicio = ServicioPresencia();
    servicio.CalculaTiempoSegunCalendario = [](int CodigoOperario, const QDate& FechaInicio, const QTime& HoraInicio,
                                               const QDate& FechaFinal, const QTime& HoraFinal) {
        TMDPresencia* presencia = MDPresencia();
        return presencia
                   ? presencia->CalculaTiempoSegunCalendario(CodigoOperario, FechaInicio, HoraInicio, FechaFinal,
                                                             HoraFinal)
                   : 0.0;
    };
    // A stop's clockings become work parts within the caller's transaction; a refused transfer
    // raises its abort to the caller, which rolls the stop back with it.
    servicio.TraspasarMarcajeAProduccion = [](int NumeroMarcajeInicio, int NumeroMarcajeFinal,
                                              const QString& Parametros) {
        if (TMDPresencia* presencia = MDPresencia())
            presencia->TraspasarMarcajeAProduccion(NumeroMarcajeInicio, NumeroMarcajeFinal, Parametros);
        return true;
    };
    servicio.CalcularDatosHorario = [](int CodigoOperario, const QDate& Fecha, TDatosHorario& Datos) {
        if (TMDPresencia* presencia = MDPresencia())
            presencia->CalcularDatosHorario(CodigoOperario, Fecha, Datos);
        else
            Datos.Reiniciar();
    };
}
