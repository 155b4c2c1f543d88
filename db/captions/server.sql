-- Why a change did not reach the database server (section Failure), for desks on a
-- PostgreSQL server.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'Failure', 'ServerUnreachable', 'No se puede contactar con el servidor de base de datos. Compruebe que está en marcha y que este equipo lo alcanza, y vuelva a intentarlo.'),
  (2, 'Failure', 'ServerLost', 'Se perdió la conexión con el servidor de base de datos; no se guardó nada del cambio. Vuelva a intentarlo: el programa se conecta de nuevo.'),
  (2, 'Failure', 'ServerLocked', 'Otro puesto está guardando y retuvo la base de datos más de lo previsto. Espere un momento y vuelva a intentarlo.'),
  (2, 'Failure', 'ServerLoginRefused', 'El servidor de base de datos rechazó el acceso. Revise el usuario en Connection de Config.ini y la contraseña en el archivo de contraseñas (~/.pgpass) o de servicios.'),
  (2, 'Failure', 'ServerNoDatabase', 'La base de datos indicada en Connection de Config.ini no existe en el servidor. Créela y llénela con: velmora-cli initdb'),
  (2, 'Failure', 'ServerNoPermission', 'El servidor de base de datos no permite a este usuario hacer el cambio. Pida los permisos a su administrador.'),
  (2, 'Failure', 'ServerDiskFull', 'El disco del servidor de base de datos está lleno. Pida a su administrador que libere espacio.'),
  (2, 'Failure', 'ServerKeyTaken', 'Otro puesto guardó la misma entrada mientras tanto. Vuelva a leer la lista e inténtelo de nuevo.'),
  (2, 'Failure', 'ServerRefused', 'El servidor de base de datos rechazó el cambio.'),
  (2, 'Failure', 'ServerReadOnly', 'El servidor de base de datos no acepta cambios: es un servidor de reserva y ningún principal responde. Vuelva a intentarlo cuando el principal vuelva o un servidor de reserva lo sustituya; Connection en Config.ini nombra los servidores (con target_session_attrs=read-write el puesto encuentra el que acepta cambios).');
