-- Rights asked where actions run, roles given only by who holds their rights, logins
-- that wait after failures, and the password a new member chooses at his first login.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'Common', 'RightMissing', 'No tiene el derecho "%1" (ya no); no se hizo nada.'),
  (2, 'StaffEditForm', 'RoleNotHeld', 'No puede asignar un permiso que concede derechos que usted no tiene.'),
  (2, 'StaffEditForm', 'RoleChangeNotAllowed', 'Cambiar el permiso de un empleado requiere el derecho de editar permisos.'),
  (2, 'RoleEditForm', 'RightsNotHeld', 'A un permiso solo se le pueden dar derechos que usted tiene.'),
  (2, 'LoginForm', 'LoginWait', 'Demasiados intentos fallidos para este usuario: inténtelo de nuevo en %1 s.'),
  (2, 'PasswordEditForm', 'FirstCaption', 'Elija su contraseña'),
  (2, 'PasswordEditForm', 'PasswordEmpty', 'Elija una contraseña que no esté vacía.');
